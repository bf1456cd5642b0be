/*
 * Converts between Windows-1252 bytes and Unicode through one 32-entry table for bytes 0x80 to
 * 0x9F. Every other byte has the same value as its code point. A mixed decoder reads well-formed
 * UTF-8 and falls back to that table byte by byte. Both decoders write straight into a buffer
 * pre-sized to the byte count and trimmed afterwards.
 */
#include "base/text/windows1252.h"

#include <array>

namespace {

// Entry i is the code point of byte 0x80+i. The same table serves both directions.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the well-formed UTF-8 sequence at `p` (at most `left` bytes), or 0.
int utf8SequenceLength(const unsigned char *p, qsizetype left, char32_t &codePoint)
{
    const unsigned char b0 = p[0];
    int length;
    char32_t min;
    // An ASCII byte is a complete sequence on its own.
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2; codePoint = b0 & 0x1F; min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3; codePoint = b0 & 0x0F; min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        // 0xF4 is the highest lead whose sequence can stay at or below U+10FFFF.
        length = 4; codePoint = b0 & 0x07; min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input counts as malformed.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        // Every following byte must be a continuation byte of the form 10xxxxxx.
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms, surrogate values and values past U+10FFFF. For example, E0 80 80
    // decodes to 0, which is below 0x800, so the result is 0.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

char16_t Windows1252ToUnicode(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kHighControls[byte - 0x80] : char16_t(byte);
}

int UnicodeToWindows1252(char32_t codePoint)
{
    // Code points below 0x80 and from 0xA0 to 0xFF map to the byte of the same value. Only the
    // 0x80–0x9F row needs the table search.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    for (int i = 0; i < int(kHighControls.size()); ++i)
        if (kHighControls[i] == codePoint)
            return 0x80 + i;
    return -1;
}

QString Windows1252ToString(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = Windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
    return result;
}

QByteArray StringToWindows1252(QStringView text, char replacement)
{
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is joined into one code point, so it yields one replacement byte. A
        // lone surrogate finds no byte and also yields one.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        const int byte = UnicodeToWindows1252(c);
        result.append(byte < 0 ? replacement : char(byte));
    }
    return result;
}

QString DecodeUtf8OrWindows1252(QByteArrayView bytes)
{
    // Never more UTF-16 units than bytes: written straight into the buffer.
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            *out++ = p[i++];
            continue;
        }
        char32_t codePoint;
        const int length = utf8SequenceLength(p + i, n - i, codePoint);
        // On a malformed sequence only the lead byte is taken as Windows-1252. Decoding restarts
        // at the next byte, which may begin a valid sequence.
        if (length == 0) {
            *out++ = Windows1252ToUnicode(p[i]);
            ++i;
            continue;
        }
        // A four-byte sequence gives two UTF-16 units, still no more than its byte count, so the
        // buffer never overflows.
        if (codePoint >= 0x10000) {
            *out++ = QChar::highSurrogate(codePoint);
            *out++ = QChar::lowSurrogate(codePoint);
        } else {
            *out++ = char16_t(codePoint);
        }
        i += length;
    }
    // Trims to the number of units written, which is below the byte count whenever multi-byte
    // sequences occurred.
    result.truncate(out - reinterpret_cast<const char16_t *>(result.constData()));
    return result;
}
