/*
 * Converts file-name bytes to text and back without loss. decodeName keeps each valid UTF-8
 * sequence as text and turns each byte 0x80..0xFF that starts no well-formed sequence into the
 * lone surrogate U+DC00 plus that byte; encodeName reverses this, so a name read from the system
 * goes back unchanged. Both take Qt's plain conversion when nothing needs escaping. localFileOf
 * runs a URL's percent-decoded path through decodeName.
 */
#include "native_name.h"

#include "utf8_sequence.h"

#include <QUtf8StringView>

namespace filename {

namespace {

constexpr char16_t escapeBase = 0xDC00;

// Only bytes 0x80..0xFF are ever escaped, because ASCII bytes pass through as themselves; this
// range is exactly what decodeName produces.
bool isEscapedByte(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// True when the text holds no surrogate without its partner: then Qt's own UTF-8 is exact.
bool wellPaired(QStringView name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (name[i].isSurrogate())
            return false;
    }
    return true;
}

} // namespace

QString decodeName(QByteArrayView native) {
    if (QUtf8StringView(native).isValidUtf8())
        return QString::fromUtf8(native);
    QString name;
    name.reserve(native.size());
    for (qsizetype i = 0; i < native.size();) {
        const auto byte = static_cast<unsigned char>(native[i]);
        if (byte < 0x80) {
            name += QChar(byte);
            ++i;
        } else if (const int length = multiByteSequenceAt(native, i)) {
            name += QString::fromUtf8(native.sliced(i, length));
            i += length;
        } else {
            name += QChar(char16_t(escapeBase + byte));
            ++i;
        }
    }
    return name;
}

QByteArray encodeName(QStringView name) {
    if (wellPaired(name))
        return name.toUtf8();
    QByteArray native;
    native.reserve(name.size() * 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            // A surrogate pair is converted as one, so the supplementary character comes out as
            // its four UTF-8 bytes, not as two separate halves.
            native += name.sliced(i, 2).toUtf8();
            ++i;
        } else if (isEscapedByte(c)) {
            native += static_cast<char>(c.unicode() - escapeBase);
        } else {
            // Any other character, a lone surrogate outside the escape range included, takes Qt's
            // own UTF-8 conversion.
            native += name.sliced(i, 1).toUtf8();
        }
    }
    return native;
}

QString localFileOf(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    // The encoded path keeps the bytes that are not UTF-8 as "%E9"; toLocalFile would not.
    const QString path =
        decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return url.host().isEmpty() ? path : QStringLiteral("//") + url.host() + path;
}

} // namespace filename
