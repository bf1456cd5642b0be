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

void Utf8ToAnsiAppend(QByteArray &out, const char *run, qsizetype length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(run);
    qsizetype i = 0;
    while (i < length) {
        // Copy plain ASCII in one go.
        qsizetype j = i;
        while (j < length && p[j] < 0x80)
            ++j;
        if (j > i) {
            out.append(run + i, j - i);
            i = j;
            if (i >= length)
                break;
        }
        const unsigned char b = p[i];
        const qsizetype left = length - i - 1; // bytes after the lead
        if ((b & 0xE0) == 0xC0) {
            if (left >= 1) {
                out.append(CodePointToAnsi(char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F)));
                i += 2;
            } else {
                out.append(kInverted);
                i = length;
            }
        } else if ((b & 0xF0) == 0xE0) {
            if (left >= 2) {
                out.append(CodePointToAnsi(char32_t(b & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 |
                                           (p[i + 2] & 0x3F)));
                i += 3;
            } else {
                out.append(kInverted);
                i = length;
            }
        } else if ((b & 0xF8) == 0xF0) {
            out.append(kInverted);
            i = (left >= 3) ? i + 4 : length;
        } else {
            out.append(kInverted);
            ++i;
        }
    }
}
