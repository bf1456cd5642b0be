/*
 * Converts the input form's keyword boxes and address fields into the line-based page and keyword
 * texts that start a run, and parses those texts back for the run itself. It also resolves the
 * entered hosts before a run and picks the refusal message for missing input. The message texts
 * all come from the analysis text table.
 */
#include "analysis/pipeline/analyse_input.h"

#include <QHostAddress>
#include <QHostInfo>

#include "analysis/text/analysis_text_table.h"
#include "analysis/text/text_search.h"
#include "web/url_functions.h"

QString strEnterPageAddress() { return AnalysisText(TAnalysisText::strEnterPageAddress); }
QString strDomainNotFoundCaption() { return AnalysisText(TAnalysisText::strDomainNotFoundCaption); }
QString strAddPageAndKeyword() { return AnalysisText(TAnalysisText::strAddPageAndKeyword); }
QString strAddKeyword() { return AnalysisText(TAnalysisText::strAddKeyword); }
QString strAddPage() { return AnalysisText(TAnalysisText::strAddPage); }
QString strCanNotCreateWorkingDirectory()
{
    return AnalysisText(TAnalysisText::strCanNotCreateWorkingDirectory);
}

QString Build_Keyword_Text(std::array<QString, kKeywordBoxes> &boxes,
                           const std::array<QString, kKeywordBoxes> &colors)
{
    // The boxes are lower-cased even when the result is empty, since they are changed in place.
    bool allEmpty = true;
    for (QString &box : boxes) {
        box = StrToLowerW(box);
        allEmpty = allEmpty && box.isEmpty();
    }
    if (allEmpty)
        return QString();

    QString joined;
    // Builds "Color=<c0>,<box0>,Color=<c1>,<box1>,...", with each box's own commas kept.
    for (int i = 0; i < kKeywordBoxes; ++i) {
        joined += QStringLiteral("Color=") + colors[size_t(i)] + u',' + boxes[size_t(i)];
        if (i + 1 < kKeywordBoxes)
            joined += u',';
    }
    if (joined.startsWith(u','))
        joined.remove(0, 1);
    if (joined.endsWith(u','))
        joined.chop(1);

    // Every comma becomes a line break, except one directly followed by
    // another comma, which goes: an empty box leaves only its colour line.
    QString text;
    text.reserve(joined.size());
    // Example: boxes {"seo,web", "", "", ""} give
    // "Color=c0\nseo\nweb\nColor=c1\nColor=c2\nColor=c3". A doubled comma inside a box, as in
    // "a,,b", likewise gives "a\nb".
    for (qsizetype i = 0; i < joined.size(); ++i) {
        if (joined[i] != u',')
            text += joined[i];
        else if (i + 1 >= joined.size() || joined[i + 1] != u',')
            text += u'\n';
    }
    return text;
}

QString Build_Page_Text(const QString &pageAddress, const QStringList &competitors)
{
    // The address comes first, so Parse_Page_Text returns it as the first line, followed by the
    // competitors.
    QString text = pageAddress.trimmed();
    for (const QString &competitor : competitors) {
        const QString trimmed = competitor.trimmed();
        if (!trimmed.isEmpty())
            text += u'\n' + trimmed;
    }
    return text;
}

namespace {

QStringList lines(const QString &text)
{
    // Example: "a\r\nb\n" gives "a" and "b"; empty text gives an empty list, not one empty line.
    QStringList list = text.split(u'\n');
    for (QString &line : list)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast(); // the break after the last line ends it, adds no line
    return list;
}

} // namespace

TKeywordList Parse_Keyword_Text(const QString &keywordText)
{
    TKeywordList list;
    QString color;
    for (const QString &line : lines(keywordText)) {
        // A colour line stays in force for the keywords that follow it. mid(6) drops "Color=", so
        // "Color=#112233" gives "#112233". Keywords before any colour line get an empty colour,
        // which keeps Colors the same length as Keywords.
        if (line.contains(u"Color=#")) {
            color = line.mid(6);
            continue;
        }
        list.Keywords.append(line);
        list.Colors.append(color);
    }
    return list;
}

QStringList Parse_Page_Text(const QString &pageText)
{
    return lines(pageText);
}

QString ColorToRgbText(quint32 bgr)
{
    // Swaps the low and high bytes: 0x00332211 gives "#112233".
    const quint32 rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

QString Unresolved_Hosts(const QStringList &addresses)
{
    QStringList failed;
    for (const QString &address : addresses) {
        // Local files have no host to resolve.
        if (address.trimmed().isEmpty() || address.contains(u"file:///"))
            continue;
        // Example: "[::1]:8080" gives "::1" and "example.com:8080" gives "example.com". A bare
        // IPv6 address has several colons and is left whole.
        QString host = ExtractDomainName(address);
        // The resolver wants the bare host: drop a port (keeping IPv6 brackets' content).
        if (host.startsWith(u'[')) {
            host = host.mid(1, host.indexOf(u']') - 1);
        } else if (host.count(u':') == 1) {
            host.truncate(host.indexOf(u':'));
        }
        // QHostInfo::fromName blocks until its lookup ends, so the hosts are resolved one after
        // another. A host counts as failed on an error or when it has only IPv6 addresses. A host
        // named by two addresses is listed twice.
        const QHostInfo info = QHostInfo::fromName(host);
        bool hasIPv4 = false;
        for (const QHostAddress &a : info.addresses())
            hasIPv4 = hasIPv4 || a.protocol() == QAbstractSocket::IPv4Protocol;
        if (info.error() != QHostInfo::NoError || !hasIPv4)
            failed.append(host);
    }
    return failed.join(QStringLiteral(", "));
}

QString Domain_Not_Found_Text(const QString &hosts)
{
    return AnalysisText(TAnalysisText::strDomainLabel) + hosts + u' ' + AnalysisText(TAnalysisText::strNotFound)
        + QStringLiteral("\n\n")
        + AnalysisText(TAnalysisText::strContinueAnalysis);
}

QString Analyse_Input_Refusal(const QStringList &pages, const QStringList &keywords)
{
    // Both lists empty gets its own message; otherwise missing keywords are reported before
    // missing pages.
    if (pages.isEmpty() && keywords.isEmpty())
        return strAddPageAndKeyword();
    if (keywords.isEmpty())
        return strAddKeyword();
    if (pages.isEmpty())
        return strAddPage();
    return QString();
}
