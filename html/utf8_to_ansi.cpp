#include "html/utf8_to_ansi.h"

#include "analysis/windows1252.h"

namespace {

constexpr char kInverted = char(0xBF);

char CodePointToAnsi(char32_t cp)
{
    if (cp < 0x80)
        return char(cp);
    const int byte = UnicodeToWindows1252(cp);
    return byte < 0 ? kInverted : char(byte);
}

} // namespace

namespace {

// Decodes [run, run + length) to `o`, which may be `run` itself, and returns
// the end of the output.
char *DecodeRun(char *o, const char *run, qsizetype length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(run);
    qsizetype i = 0;
    while (i < length) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = char(b);
            ++i;
            continue;
        }
        const qsizetype left = length - i - 1; // bytes after the lead
        if ((b & 0xE0) == 0xC0) {
            if (left >= 1) {
                *o++ = CodePointToAnsi(char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F));
                i += 2;
            } else {
                *o++ = kInverted;
                i = length;
            }
        } else if ((b & 0xF0) == 0xE0) {
            if (left >= 2) {
                *o++ = CodePointToAnsi(char32_t(b & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 |
                                       (p[i + 2] & 0x3F));
                i += 3;
            } else {
                *o++ = kInverted;
                i = length;
            }
        } else if ((b & 0xF8) == 0xF0) {
            *o++ = kInverted;
            i = (left >= 3) ? i + 4 : length;
        } else {
            *o++ = kInverted;
            ++i;
        }
    }
    return o;
}

} // namespace

void Utf8ToAnsiAppend(QByteArray &out, const char *run, qsizetype length)
{
    if (length <= 0)
        return;
    // The output never grows beyond the input: write in place, then trim.
    const qsizetype base = out.size();
    out.resize(base + length);
    char *end = DecodeRun(out.data() + base, run, length);
    out.truncate(end - out.constData());
}

void Utf8ToAnsiInPlace(QByteArray &text)
{
    // Nothing to do for pure ASCII, the common case.
    const char *p = text.constData();
    qsizetype i = 0;
    while (i < text.size() && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    if (i == text.size())
        return;
    char *data = text.data();
    char *end = DecodeRun(data + i, data + i, text.size() - i);
    text.truncate(end - data);
}
