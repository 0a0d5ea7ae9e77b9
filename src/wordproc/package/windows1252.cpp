/*
 * Converts between Windows-1252 bytes and text, one character per byte. The table gives the
 * characters of bytes 0x80-0x9F, and every other byte is the Latin-1 character of its value.
 * Decoding cannot fail; encoding looks characters up in the same table.
 */
#include "windows1252.h"

#include <QList>
#include <array>

namespace wordproc {

namespace {

// Bytes 0x80-0x9F; all other bytes are the Latin-1 character of the same value.
constexpr std::array<char16_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char encodeCharacter(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<char>(character);
    // A linear search over the 32 entries: U+20AC is at index 0 and gives byte 0x80, and the five
    // entries that hold their own byte value map back to themselves.
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == character)
            return static_cast<char>(0x80 + i);
    }
    // Any other character, one beyond the first plane included, becomes '?'.
    return '?';
}

} // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = (value >= 0x80 && value < 0xA0) ? QChar(highControls[value - 0x80]) : QChar(value);
    }
    return text;
}

QByteArray encodeWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond the first plane gives one '?', not two.
    for (const char32_t character : text.toUcs4())
        bytes.append(encodeCharacter(character));
    return bytes;
}

} // namespace wordproc
