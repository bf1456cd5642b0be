/*
 * Percent-encodes text as UTF-8, keeping URL-safe ASCII as it is and passing existing "%XX"
 * escapes through.
 */
#include "platform/http/query_encoding.h"

#include <QByteArray>

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool mustEncode(unsigned char c)
{
    // Every byte of a multi-byte UTF-8 character is 0x80 or more, so "é" (C3 A9) becomes "%C3%A9".
    if (c <= 0x20 || c >= 0x7F) // space, controls, DEL and every byte of a non-ASCII letter
        return true;
    switch (c) {
    case '*': case '<': case '>': case '#': case '%': case '"': case '{': case '}':
    case '|': case '\\': case '^': case '[': case ']': case '`':
        return true;
    default:
        return false;
    }
}

} // namespace

QString EncodeQueryText(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Only the "%" is written here. The two hex digits are then copied on the next passes, so
        // "%2F" stays "%2F" while "%zz" becomes "%25zz".
        if (c == '%' && i + 2 < utf8.size() && isHexDigit(utf8[i + 1]) && isHexDigit(utf8[i + 2])) {
            out += '%'; // already an escape: keep it
            continue;
        }
        if (mustEncode(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        } else {
            out += char(c);
        }
    }
    // Every byte left is printable ASCII, so reading it as Latin-1 is exact.
    return QString::fromLatin1(out);
}
