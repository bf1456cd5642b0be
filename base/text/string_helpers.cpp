/*
 * Small helpers over plain strings. They add or remove one layer of INI quotes, split text at a
 * single-character separator, and cut the text between a start and an end marker, searching either
 * forward or backward.
 */
#include "base/text/string_helpers.h"

namespace {

bool isQuoted(const QString &text)
{
    // A lone `"` has size 1, so it is not treated as quoted.
    return text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"');
}

} // namespace

QString QuotifyForIni(const QString &text)
{
    // "\"x\"" becomes "\"\"x\"\"", and DeQuotifyForIni turns it back into "\"x\"". Unquoted text
    // passes through unchanged.
    return isQuoted(text) ? u'"' + text + u'"' : text;
}

QString DeQuotifyForIni(const QString &text)
{
    return isQuoted(text) ? text.mid(1, text.size() - 2) : text;
}

TStringArray StringExplode(QStringView text, QChar separator)
{
    TStringArray pieces;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, from)) {
        pieces.append(text.sliced(from, at - from).toString());
        from = at + 1;
    }
    // The last piece is added only when it is non-empty. An empty text therefore gives no pieces,
    // and "a,,b" gives "a", "" and "b".
    if (from < text.size())
        pieces.append(text.sliced(from).toString());
    return pieces;
}

QString Between(QStringView startMarker, QStringView endMarker, QStringView text)
{
    qsizetype from = 0;
    if (!startMarker.isEmpty()) {
        const qsizetype at = text.indexOf(startMarker);
        if (at < 0)
            return QString();
        from = at + startMarker.size();
    }
    // The end marker is searched only after the start marker. For "<" and ">" in "a<b>c<d>" the
    // result is "b".
    const QStringView rest = text.sliced(from);
    if (endMarker.isEmpty())
        return rest.toString();
    const qsizetype end = rest.indexOf(endMarker);
    return end < 0 ? QString() : rest.first(end).toString();
}

QString BetweenReverse(QStringView startMarker, QStringView endMarker, QStringView text)
{
    // Mirror image of Between: the last end marker, then the nearest start
    // marker that lies wholly before it.
    qsizetype end = text.size();
    if (!endMarker.isEmpty()) {
        end = text.lastIndexOf(endMarker);
        if (end < 0)
            return QString();
    }
    const QStringView before = text.first(end);
    if (startMarker.isEmpty())
        return before.toString();
    // The start marker is searched only in the text before the end marker. The same example gives
    // "d".
    const qsizetype at = before.lastIndexOf(startMarker);
    return at < 0 ? QString() : before.sliced(at + startMarker.size()).toString();
}
