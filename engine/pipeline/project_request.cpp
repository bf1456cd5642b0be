/*
 * Builds an analysis request from a project: the stored branding and service settings go in first,
 * then the project's page, competitors, keywords with colours and engines, then the file name and
 * time limits. Both the window and the command line reach it through Analysis_Request_For_Project.
 */
#include "engine/pipeline/project_request.h"

#include "base/settings/general_settings.h"
#include "base/settings/stored_settings.h"

QString Apply_Stored_Settings(TAnalysisRequest &request)
{
    // Load refreshes the shared settings object before it is copied into the request.
    GeneralSettings().Load();
    request.Branding = GeneralSettings();
    return Apply_Service_Settings(request, TServiceSettings::Load());
}

void Request_Inputs_From_Project(const TProjectData &project, TAnalysisRequest &request)
{
    request.Page = Page_Address_From_Input(project.PageAddress.trimmed());
    request.Competitors.clear();
    // Blank competitor entries are skipped rather than kept as empty addresses.
    for (const QString &competitor : project.Competitors)
        if (!competitor.trimmed().isEmpty())
            request.Competitors.append(Page_Address_From_Input(competitor.trimmed()));
    // Fills only as many keyword boxes as both sides have; the colour is taken at the same index.
    for (size_t i = 0; i < project.Keywords.size() && i < request.Keywords.size(); ++i)
        request.Keywords[i] = {project.Keywords[i], Swatch_Color_Name(project.Colors[i])};
    for (TSearchEngine family : Engine_Display_Order)
        request.Engines[family] = Engine_Selection_Text(project.SelectedEngines[family]);
}

TAnalysisRequest Analysis_Request_For_Project(const TProjectData &project, const QString &projectFile,
                                              QString &settingsProblem)
{
    TAnalysisRequest request;
    settingsProblem = Apply_Stored_Settings(request);
    Request_Inputs_From_Project(project, request);
    request.Options.ProjectFile = projectFile;
    request.Options.PageLimitMs = kDefaultPageLimitMs;
    // The validator's answer gets no longer than a page.
    request.Options.ValidationLimitMs = kDefaultPageLimitMs;
    return request;
}
