/*
 * Builds and adjusts a TAnalysisRequest before it is run. It fills in the default keyword colours
 * and the default domain of each engine family, and turns local file paths into file addresses. It
 * also copies service settings and extra CA certificates into the options, lowercases keywords,
 * and produces the page and keyword text the run takes. Check_Analysis_Request lists what stops a
 * request from starting.
 */
#include "analysis/pipeline/analysis_request.h"

#include <QFileInfo>

#include "analysis/text/text_search.h"
#include "monitoring/stored_settings.h"
#include "analysis/model/engine_families.h"
#include "web/http/ca_certificates.h"

TAnalysisRequest::TAnalysisRequest()
{
    // The i-th keyword box gets the i-th default colour.
    for (size_t i = 0; i < Keywords.size(); ++i)
        Keywords[i].Color = ColorToRgbText(kDefaultKeywordColors[i]);
    for (const TEngineFamily &family : Engine_Families)
        Engines[family.Engine] = QLatin1String(family.DefaultDomain);
}

QString Page_Address_From_Input(const QString &input)
{
    if (input.contains(u"://") || !QFileInfo(input).isFile())
        return input;
    return QStringLiteral("file://") + QFileInfo(input).absoluteFilePath();
}

// Returns an empty string on success, otherwise the loader's problem text.
QString Add_Ca_Certificates(TAnalysisRequest &request, const QString &pemFile)
{
    QList<QSslCertificate> certificates;
    QString problem;
    // On failure the request is returned untouched, because the append below is never reached.
    if (!LoadCaCertificates(pemFile, certificates, problem))
        return problem;
    // Appended rather than replaced, so each call adds its file's certificates to those already
    // there.
    request.Lookups.SearchSettings.Http.ExtraCaCertificates += certificates;
    return {};
}

// Copies the service hosts, pause, diagnostic folder and validator into the request. Returns the
// CA-certificate problem, or an empty string.
QString Apply_Service_Settings(TAnalysisRequest &request, const TServiceSettings &settings)
{
    request.Options.Validation.strValidation_Server = settings.Validator;
    TSearchSettings &search = request.Lookups.SearchSettings;
    search.GoogleEncryptedHost = settings.GoogleHost;
    search.BingHost = settings.BingHost;
    search.PauseMs = settings.SearchPauseMs;
    search.DebugFolder = settings.DiagnosticFolder;
    request.Lookups.Popularity.Host = settings.PopularityHost;
    request.Lookups.Popularity.SharedWord = settings.PopularityWord;
    // A certificate file is read only when one is named.
    return settings.CaCertificates.isEmpty() ? QString() : Add_Ca_Certificates(request, settings.CaCertificates);
}

void Lower_Case_Keyword_Boxes(TAnalysisRequest &request)
{
    for (TKeywordBox &box : request.Keywords)
        box.Text = StrToLowerW(box.Text);
}

QString Request_Page_Text(const TAnalysisRequest &request)
{
    return Build_Page_Text(request.Page, request.Competitors);
}

// Takes the request non-const because whatever Build_Keyword_Text leaves in the boxes is copied
// back into the keyword texts; colours are not copied back.
QString Request_Keyword_Text(TAnalysisRequest &request)
{
    std::array<QString, kKeywordBoxes> boxes, colors;
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = request.Keywords[i].Text;
        colors[i] = request.Keywords[i].Color;
    }
    const QString text = Build_Keyword_Text(boxes, colors);
    for (size_t i = 0; i < boxes.size(); ++i)
        request.Keywords[i].Text = boxes[i];
    return text;
}

QList<TAnalysisProblem> Check_Analysis_Request(const TAnalysisRequest &request)
{
    QList<TAnalysisProblem> problems;
    // Without a page nothing else is checked, so this is then the only problem.
    if (request.Page.trimmed().isEmpty()) {
        problems.append({TAnalysisProblemKind::NoPage, QString(), strEnterPageAddress()});
        return problems;
    }
    // The page and every competitor are resolved together; one problem names all unresolved hosts.
    const QString unresolved = Unresolved_Hosts(QStringList{request.Page} + request.Competitors);
    if (!unresolved.isEmpty())
        problems.append({TAnalysisProblemKind::UnresolvedHosts, strDomainNotFoundCaption(),
                         Domain_Not_Found_Text(unresolved)});
    bool anyKeyword = false;
    for (const TKeywordBox &box : request.Keywords)
        anyKeyword = anyKeyword || !box.Text.isEmpty();
    if (!anyKeyword)
        problems.append({TAnalysisProblemKind::NoKeyword, QString(), strAddKeyword()});
    // An empty list means the request can be started.
    return problems;
}
