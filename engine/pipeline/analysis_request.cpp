/*
 * Builds and checks analysis requests. The constructor fills in default keyword colours and engine
 * domains, and helpers turn typed addresses and stored service settings into request fields.
 * Request_Pages and Request_Keywords flatten a request into what a run loads and measures.
 * Check_Analysis_Request checks addresses, then host resolution, then keywords, returning early at
 * stops that end the checks.
 */
#include "engine/pipeline/analysis_request.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "base/text/analysis_text_table.h"

#include "base/text/text_search.h"
#include "base/settings/stored_settings.h"
#include "engine/model/engine_families.h"

TAnalysisRequest::TAnalysisRequest()
{
    // Box i gets default colour i; the box array and the colour table are both sized by
    // kKeywordBoxes, so the indexes match.
    for (size_t i = 0; i < Keywords.size(); ++i)
        Keywords[i].Color = ColorToRgbText(kDefaultKeywordColors[i]);
    for (const TEngineFamily &family : Engine_Families)
        Engines[family.Engine] = QLatin1String(family.DefaultDomain);
}

QString Page_Address_From_Input(const QString &input)
{
    // "~/..." is the user's home folder, as a shell reads it.
    const QString path = input.startsWith(u"~/") ? QDir::homePath() + input.mid(1) : input;
    // The "://" test uses the input as typed. Anything that is not an existing file is returned
    // unchanged, so a "~/" address that names no file stays unexpanded.
    if (input.contains(u"://") || !QFileInfo(path).isFile())
        return input;
    return QStringLiteral("file://") + QFileInfo(path).absoluteFilePath();
}

QString Add_Ca_Certificates(TAnalysisRequest &request, const QString &pemFile)
{
    return Add_Search_Ca_Certificates(request.Lookups.SearchSettings, pemFile);
}

QString Apply_Service_Settings(TAnalysisRequest &request, const TServiceSettings &settings)
{
    request.Options.Validation.strValidation_Server = settings.Validator;
    request.Lookups.Popularity.Host = settings.PopularityHost;
    request.Lookups.Popularity.SharedWord = settings.PopularityWord;
    // The validator and popularity fields are set before the search settings, so they take effect
    // even when the search step returns a message.
    return Apply_Search_Service_Settings(request.Lookups.SearchSettings, settings);
}

void Lower_Case_Keyword_Boxes(TAnalysisRequest &request)
{
    for (TKeywordBox &box : request.Keywords)
        box.Text = StrToLowerW(box.Text);
}

QStringList Request_Pages(const TAnalysisRequest &request)
{
    QStringList pages;
    for (const QString &address : QStringList{request.Page} + request.Competitors)
        if (!address.trimmed().isEmpty())
            pages.append(address.trimmed());
    return pages;
}

TKeywordList Request_Keywords(const TAnalysisRequest &request)
{
    TKeywordList list;
    for (const TKeywordBox &box : request.Keywords) {
        // Pieces are lower-cased but not trimmed: "SEO, Web" gives "seo" and " web", each with the
        // box's colour, so Keywords and Colors stay the same length.
        for (const QString &keyword : StrToLowerW(box.Text).split(u',', Qt::SkipEmptyParts)) {
            list.Keywords.append(keyword);
            list.Colors.append(box.Color);
        }
    }
    return list;
}

namespace {

// Why the page at `address` cannot be analysed at all; Kind NoPage when it can.
TAnalysisProblem Address_Problem(const QString &address)
{
    const QString trimmed = address.trimmed();
    QString localPath;
    // Absolute paths and recognised relative paths are treated as local files; anything after "#"
    // is cut off before the file is looked at.
    if (trimmed.startsWith(u'/')) {
        localPath = trimmed.section(u'#', 0, 0);
    } else if (!trimmed.contains(u"://")
               && (trimmed.startsWith(u"./") || trimmed.startsWith(u"../")
                   || (trimmed.contains(u'/') && QFileInfo::exists(trimmed.section(u'/', 0, 0))))) {
        // A relative path into a folder that is here, not a host name.
        localPath = trimmed.section(u'#', 0, 0);
    } else {
        const QUrl url(trimmed, QUrl::TolerantMode);
        QString scheme = url.scheme().toLower();
        // "host:8080/page" reads as a scheme; typed into an address box it is a web address.
        if (!scheme.isEmpty() && !trimmed.contains(u"://"))
            scheme = QUrl::fromUserInput(trimmed).scheme().toLower();
        // An address with no scheme, such as "example.com/page", falls through with no local path
        // and no problem.
        if (scheme == u"file")
            localPath = url.toLocalFile();
        else if (!scheme.isEmpty() && scheme != u"http" && scheme != u"https")
            return {TAnalysisProblemKind::UnsupportedAddress, QString(),
                    AnalysisText(TAnalysisText::strUnsupportedAddress)
                        .arg(trimmed)};
    }
    if (!localPath.isNull()) {
        const QFileInfo file(localPath);
        if (file.isDir())
            return {TAnalysisProblemKind::Folder, QString(),
                    AnalysisText(TAnalysisText::strAddressIsFolder).arg(localPath)};
        if (!file.exists())
            return {TAnalysisProblemKind::MissingFile, QString(),
                    AnalysisText(TAnalysisText::strFileNotFound).arg(localPath)};
    }
    // NoPage doubles as "no problem here"; Check_Analysis_Request filters on it.
    return {TAnalysisProblemKind::NoPage, QString(), QString()};
}

} // namespace

QList<TAnalysisProblem> Check_Analysis_Request(const TAnalysisRequest &request)
{
    QList<TAnalysisProblem> problems;
    // An empty page stops at once with that single problem, before any address or host is looked
    // at.
    if (request.Page.trimmed().isEmpty()) {
        problems.append({TAnalysisProblemKind::NoPage, QString(), strEnterPageAddress()});
        return problems;
    }
    // Addresses that cannot be loaded at all end the command before any question.
    for (const QString &address : QStringList{request.Page} + request.Competitors) {
        if (address.trimmed().isEmpty())
            continue;
        const TAnalysisProblem problem = Address_Problem(address);
        if (problem.Kind != TAnalysisProblemKind::NoPage)
            problems.append(problem);
    }
    if (!problems.isEmpty())
        return problems;
    // This is reached only when every address can be loaded, and the host lookups here block.
    const QString unresolved = Unresolved_Hosts(QStringList{request.Page} + request.Competitors);
    if (!unresolved.isEmpty())
        problems.append({TAnalysisProblemKind::UnresolvedHosts, strDomainNotFoundCaption(),
                         Domain_Not_Found_Text(unresolved), unresolved});
    bool anyKeyword = false;
    int keywords = 0;
    for (size_t box = 0; box < request.Keywords.size(); ++box) {
        const QString &text = request.Keywords[box].Text;
        anyKeyword = anyKeyword || !text.isEmpty();
        // A comma splits a box into keywords; empty pieces are dropped, a
        // piece of blanks would be a keyword that matches between any words.
        for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
            ++keywords;
            if (piece.trimmed().isEmpty()) {
                problems.append({TAnalysisProblemKind::BlankKeyword, QString(),
                                 AnalysisText(TAnalysisText::strBlankKeyword)
                                     .arg(box + 1),
                                 QString::number(box + 1)});
                // A blank keyword returns at once, keeping any unresolved-hosts question already
                // added. For box 2 holding "seo, ,web", the pieces are "seo", " " and "web"; the
                // second is blank, so the problem names box "2".
                return problems;
            }
        }
    }
    // NoKeyword is given only when every box text is empty. More than kMaxKeywords pieces across
    // all boxes, say 101, gives TooManyKeywords with the count as its subject.
    if (!anyKeyword)
        problems.append({TAnalysisProblemKind::NoKeyword, QString(), strAddKeyword()});
    else if (keywords > kMaxKeywords)
        problems.append({TAnalysisProblemKind::TooManyKeywords, QString(),
                         AnalysisText(TAnalysisText::strTooManyKeywords)
                             .arg(kMaxKeywords)
                             .arg(keywords),
                         QString::number(keywords)});
    return problems;
}
