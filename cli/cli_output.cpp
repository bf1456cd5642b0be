/*
 * Writes UTF-8 bytes unchanged to a C stream, skipping empty text. It also escapes backslashes and
 * line breaks so that one value prints as one line.
 */
#include "cli/cli_output.h"

void CliWrite(std::FILE *stream, const QByteArray &utf8)
{
    if (!utf8.isEmpty())
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
}

void CliWrite(std::FILE *stream, const QString &text)
{
    CliWrite(stream, text.toUtf8());
}

QString CliEscapeLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // "a\b" plus a line feed and "c" becomes "a\\b\nc"; escaping the backslash as well keeps
        // an escaped value unambiguous.
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        default: out += c; break;
        }
    }
    return out;
}
