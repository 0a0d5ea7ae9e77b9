/*
 * Finds the length of one well-formed UTF-8 character at a position. The lead byte fixes the
 * length and every following byte must be 10xxxxxx. The second byte's range then rules out
 * overlong forms, surrogates and values above U+10FFFF.
 */
#include "utf8_sequence.h"

namespace filename {

int multiByteSequenceAt(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    // C0 and C1 could only start overlong two-byte forms, and F5 and above start values beyond
    // U+10FFFF, so these bytes give 0.
    const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = byte(at + 1);
    // E0 below A0 would be overlong, ED above 9F encodes U+D800..U+DFFF, F0 below 90 is overlong,
    // and F4 above 8F exceeds U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace filename
