#include "engine/validation/validation_answer.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Where the policy goes: after a leading byte order mark, blanks, comments and
// the doctype, so that it is the first element the parser meets; it then
// opens the head itself and a later <html> or <head> tag only joins it.
qsizetype PolicyPosition(const QString &html)
{
    qsizetype at = 0;
    for (;;) {
        while (at < html.size() && (html.at(at).isSpace() || html.at(at) == QChar(0xFEFF)))
            ++at;
        const QStringView rest = QStringView(html).mid(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
            if (end < 0)
                return at;
            at = end + 3;
        } else if (rest.startsWith(u"<!doctype", Qt::CaseInsensitive)) {
            const qsizetype end = html.indexOf(QLatin1Char('>'), at);
            if (end < 0)
                return at;
            at = end + 1;
        } else {
            return at;
        }
    }
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsTagSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Copies `text` and leaves out every on* attribute of every tag. Tags are read
// the way an HTML parser reads them (names up to blank, "/" or ">", values
// quoted or up to blank or ">"), so what is left out is what a browser would
// have taken for the attribute.
QString WithoutEventAttributes(const QString &text)
{
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const bool startTag = text.at(i) == u'<' && i + 1 < n && IsAsciiLetter(text.at(i + 1));
        const bool endTag = text.at(i) == u'<' && i + 2 < n && text.at(i + 1) == u'/' && IsAsciiLetter(text.at(i + 2));
        if (!startTag && !endTag) {
            out += text.at(i++);
            continue;
        }
        qsizetype j = i + (endTag ? 2 : 1);
        while (j < n && !IsTagSpace(text.at(j)) && text.at(j) != u'/' && text.at(j) != u'>')
            ++j;
        out += QStringView(text).mid(i, j - i);
        while (j < n) {
            qsizetype k = j;
            while (k < n && (IsTagSpace(text.at(k)) || text.at(k) == u'/'))
                ++k;
            if (k >= n || text.at(k) == u'>') {
                out += QStringView(text).mid(j, k - j);
                j = k;
                break;
            }
            const qsizetype nameStart = k++;
            while (k < n && !IsTagSpace(text.at(k)) && text.at(k) != u'/' && text.at(k) != u'>' && text.at(k) != u'=')
                ++k;
            const QStringView name = QStringView(text).mid(nameStart, k - nameStart);
            qsizetype m = k;
            while (m < n && IsTagSpace(text.at(m)))
                ++m;
            if (m < n && text.at(m) == u'=') {
                ++m;
                while (m < n && IsTagSpace(text.at(m)))
                    ++m;
                if (m < n && (text.at(m) == u'"' || text.at(m) == u'\'')) {
                    const qsizetype close = text.indexOf(text.at(m), m + 1);
                    m = close < 0 ? n : close + 1;
                } else {
                    while (m < n && !IsTagSpace(text.at(m)) && text.at(m) != u'>')
                        ++m;
                }
                k = m;
            }
            // The blanks before an attribute stay: they part its neighbours.
            out += QStringView(text).mid(j, nameStart - j);
            if (!name.startsWith(u"on", Qt::CaseInsensitive))
                out += QStringView(text).mid(nameStart, k - nameStart);
            j = k;
        }
        if (j < n)
            out += text.at(j++); // the ">"
        i = j;
    }
    return out;
}

} // namespace

QString ScriptFreeValidationAnswer(const QString &html)
{
    static const QRegularExpression script(QStringLiteral(R"(<script\b.*?(?:</script\s*>|$))"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    // Until none is left: taking one out may join the text around it into
    // another ("<scr<script></script>ipt>").
    QString out = html;
    for (qsizetype before = -1; before != out.size();) {
        before = out.size();
        out.remove(script);
    }
    out = WithoutEventAttributes(out);

    const QString policy = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"")
                           + QLatin1String(kValidationAnswerPolicy) + QStringLiteral("\">");
    return out.insert(PolicyPosition(out), policy);
}

QString AddValidationBaseElement(const QString &html, const QString &baseHref)
{
    const QString closingHead = QStringLiteral("</head>");
    const QString replacement = QStringLiteral("<base href=\"") + baseHref + QStringLiteral("\" />") + closingHead;
    QString result = html;
    result.replace(closingHead, replacement);
    return result;
}

QString WriteValidationAnswer(const QString &html, const QString &workingDirectory, int pageIndex)
{
    const QString relative = QStringLiteral("Report_Files/validation_result%1.htm").arg(pageIndex);
    QSaveFile file(QDir(workingDirectory).filePath(relative));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(html.toUtf8());
    return file.commit() ? relative : QString();
}
