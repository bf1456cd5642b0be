/*
 * Reduces a toast's HTML to a small kept subset. SafeToastHtml scans the text once. Well-formed
 * character references pass through, and a stray "&" or ">" is escaped. Comments, declarations and
 * the contents of script-like elements are dropped. Each other tag is either rebuilt bare from the
 * kept list or removed. A link keeps only an href, read through attributeValue, that
 * IsNotificationWebAddress accepts.
 */
#include "engine/notify/toast_markup.h"

#include "engine/notify/notification_document.h"

namespace {

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAlnum(QChar c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9');
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The length of a well-formed character reference at `pos` ("&amp;",
// "&#8364;", "&#x20AC;"), 0 when there is none.
qsizetype referenceLength(const QString &text, qsizetype pos)
{
    // A named reference must start with a letter and have at most 32 letters or digits. A numeric
    // one has at most 8 ASCII digits. Both need a ";" right after. For example "&amp;" gives 5 and
    // "&#x20AC;" gives 8, while "&amp" at the end gives 0.
    qsizetype i = pos + 1;
    qsizetype digits = 0;
    if (i < text.size() && text[i] == u'#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        // The < 128 test rejects the non-ASCII digits that isDigit accepts.
        while (i < text.size() && (hex ? isHex(text[i]) : text[i].isDigit()) && text[i].unicode() < 128 && digits < 8) {
            ++i;
            ++digits;
        }
    } else {
        while (i < text.size() && isAlnum(text[i]) && digits < 32) {
            ++i;
            ++digits;
        }
        if (digits > 0 && !isLetter(text[pos + 1]))
            digits = 0;
    }
    if (digits == 0 || i >= text.size() || text[i] != u';')
        return 0;
    return i + 1 - pos;
}

// The value of the attribute `name` in a tag's attribute text, with the
// references that escaping writes read back; empty when it is absent.
QString attributeValue(const QString &attributes, const QString &name)
{
    // Skips to each attribute name, then reads a value that is double-quoted, single-quoted or
    // unquoted up to whitespace; an unclosed quote runs to the end. The first name that matches
    // after lower-casing wins.
    qsizetype i = 0;
    const qsizetype n = attributes.size();
    while (i < n) {
        while (i < n && !isLetter(attributes[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && (isAlnum(attributes[i]) || attributes[i] == u'-' || attributes[i] == u'_' || attributes[i] == u':'))
            ++i;
        const QString attribute = attributes.mid(start, i - start).toLower();
        while (i < n && attributes[i].isSpace())
            ++i;
        // An attribute with no "=" has no value and is passed over.
        if (i >= n || attributes[i] != u'=') {
            if (i == start)
                ++i;
            continue;
        }
        ++i;
        while (i < n && attributes[i].isSpace())
            ++i;
        QString value;
        if (i < n && (attributes[i] == u'"' || attributes[i] == u'\'')) {
            const QChar quote = attributes[i++];
            const qsizetype end = attributes.indexOf(quote, i);
            value = attributes.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype valueStart = i;
            while (i < n && !attributes[i].isSpace())
                ++i;
            value = attributes.mid(valueStart, i - valueStart);
        }
        if (attribute == name) {
            // "&amp;" is decoded last, so "&amp;lt;" yields "&lt;" and not "<".
            value.replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&#39;"), QLatin1String("'"))
                .replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            return value.trimmed();
        }
    }
    return QString();
}

// Elements whose content is no text to show.
bool dropsContent(const QString &tag)
{
    // For these elements the whole content up to the matching end tag is removed, not just the
    // tags.
    return tag == u"script" || tag == u"style" || tag == u"title" || tag == u"textarea";
}

} // namespace

bool IsSafeToastTag(const QString &tag)
{
    static const char *const kept[] = {"b", "strong", "i", "em", "u", "s", "br", "p", "ul", "ol", "li", "a"};
    for (const char *name : kept)
        if (tag == QLatin1String(name))
            return true;
    return false;
}

QString SafeToastHtml(const QString &html)
{
    QString out;
    out.reserve(html.size() + html.size() / 8);
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'&') {
            const qsizetype length = referenceLength(html, i);
            if (length > 0) {
                out += QStringView(html).mid(i, length);
                i += length;
            } else {
                out += QLatin1String("&amp;");
                ++i;
            }
            continue;
        }
        if (c == u'>') {
            out += QLatin1String("&gt;");
            ++i;
            continue;
        }
        if (c != u'<') {
            out += c;
            ++i;
            continue;
        }
        // Comments, declarations and processing instructions are dropped.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        // Constructs such as "<!DOCTYPE …>" or "<?xml …?>" end at the first ">"; without one,
        // everything after them is dropped.
        if (i + 1 < n && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            const qsizetype end = html.indexOf(u'>', i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        qsizetype j = i + 1;
        const bool closing = j < n && html[j] == u'/';
        if (closing)
            ++j;
        // For example "a < b" writes "&lt;", and scanning resumes right after it.
        if (j >= n || !isLetter(html[j])) {
            out += QLatin1String("&lt;"); // a "<" that starts no tag is text
            ++i;
            continue;
        }
        const qsizetype nameStart = j;
        while (j < n && isAlnum(html[j]))
            ++j;
        const QString tag = html.mid(nameStart, j - nameStart).toLower();
        // The tag's end, past quoted attribute values.
        qsizetype end = j;
        QChar quote;
        // A ">" inside a quoted value does not end the tag, so a title="x>y" attribute is read
        // whole. A quote left open leaves the tag unfinished.
        while (end < n && (html[end] != u'>' || !quote.isNull())) {
            if (quote.isNull() && (html[end] == u'"' || html[end] == u'\''))
                quote = html[end];
            else if (html[end] == quote)
                quote = QChar();
            ++end;
        }
        if (end >= n) {
            out += QLatin1String("&lt;"); // an unfinished tag is text
            ++i;
            continue;
        }
        const QString attributes = html.mid(j, end - j);
        i = end + 1;
        if (!closing && dropsContent(tag)) {
            // Up to and including the element's end tag (or everything).
            const QString endTag = QLatin1String("</") + tag;
            qsizetype close = html.indexOf(endTag, i, Qt::CaseInsensitive);
            // A longer name that merely starts with the end tag, such as "</scripts", is skipped.
            // Only "</script" followed by a character that is not alphanumeric closes the element.
            while (close >= 0 && close + endTag.size() < n && isAlnum(html[close + endTag.size()]))
                close = html.indexOf(endTag, close + 1, Qt::CaseInsensitive);
            // With no end tag, or no ">" after it, the rest of the text is dropped.
            const qsizetype closeEnd = close < 0 ? -1 : html.indexOf(u'>', close);
            i = closeEnd < 0 ? n : closeEnd + 1;
            continue;
        }
        // Other tags are removed, but the text between them stays.
        if (!IsSafeToastTag(tag))
            continue;
        if (closing) {
            // Closing tags are rebuilt bare, and "</br>" writes nothing.
            if (tag != u"br")
                out += QLatin1String("</") + tag + u'>';
            continue;
        }
        if (tag == u"a") {
            const QString href = attributeValue(attributes, QStringLiteral("href"));
            if (IsNotificationWebAddress(href))
                out += QLatin1String("<a href=\"") + href.toHtmlEscaped() + QLatin1String("\">");
            continue; // a link elsewhere is plain text
        }
        // Opening tags are rebuilt without attributes, so attributes such as style or onclick
        // never reach the output.
        out += u'<' + tag + u'>';
    }
    return out;
}
