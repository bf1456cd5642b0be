/*
 * Prepares what the user sees before a run: the check messages come from the analysis text table,
 * colours are converted from 0x00BBGGRR to "#RRGGBB", hosts are resolved with the blocking system
 * resolver, and an empty page or keyword list selects the refusal text.
 */
#include "engine/pipeline/analyse_input.h"

#include <QHostAddress>
#include <QHostInfo>

#include "base/text/analysis_text_table.h"
#include "base/text/text_search.h"
#include "base/url/url_functions.h"

QString strEnterPageAddress() { return AnalysisText(TAnalysisText::strEnterPageAddress); }
QString strDomainNotFoundCaption() { return AnalysisText(TAnalysisText::strDomainNotFoundCaption); }
QString strAddPageAndKeyword() { return AnalysisText(TAnalysisText::strAddPageAndKeyword); }
QString strAddKeyword() { return AnalysisText(TAnalysisText::strAddKeyword); }
QString strAddPage() { return AnalysisText(TAnalysisText::strAddPage); }
QString strCanNotCreateWorkingDirectory()
{
    return AnalysisText(TAnalysisText::strCanNotCreateWorkingDirectory);
}

QString ColorToRgbText(quint32 bgr)
{
    // Swaps the low and high bytes and keeps the middle one: 0x00332211 becomes 0x112233, printed
    // as "#112233". The width of 6 keeps leading zeros.
    const quint32 rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

QString Unresolved_Hosts(const QStringList &addresses)
{
    QStringList failed;
    for (const QString &address : addresses) {
        if (address.trimmed().isEmpty() || address.contains(u"file:///"))
            continue;
        QString host = ExtractDomainName(address);
        // The resolver wants the bare host: drop a port (keeping IPv6 brackets' content).
        if (host.startsWith(u'[')) {
            // From "[::1]:8080" this keeps "::1". A host with one colon, such as
            // "example.com:8080", becomes "example.com". An unbracketed IPv6 address has several
            // colons and is left whole.
            host = host.mid(1, host.indexOf(u']') - 1);
        } else if (host.count(u':') == 1) {
            host.truncate(host.indexOf(u':'));
        }
        const QHostInfo info = QHostInfo::fromName(host);
        bool hasIPv4 = false;
        for (const QHostAddress &a : info.addresses())
            hasIPv4 = hasIPv4 || a.protocol() == QAbstractSocket::IPv4Protocol;
        // A host that resolves only to IPv6 addresses still counts as failed.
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
    // Both lists being empty is checked first, so the combined message takes precedence over the
    // single ones.
    if (pages.isEmpty() && keywords.isEmpty())
        return strAddPageAndKeyword();
    if (keywords.isEmpty())
        return strAddKeyword();
    if (pages.isEmpty())
        return strAddPage();
    return QString();
}
