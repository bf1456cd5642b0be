#pragma once
// From a project to the analysis of it: the one place that turns a project's
// inputs and the stored settings (branding, outside addresses, pacing) into
// an analysis request, for the window and for "analyze --project" alike.
#include <QString>

#include "engine/pipeline/analysis_request.h"
#include "engine/project/project_file.h"

// How long one page may take when the run is not watched by anyone who can
// cancel it in time: the window's and the command line's runs alike.
inline constexpr int kDefaultPageLimitMs = 120000;

// The stored branding and services applied to `request`; why a stored
// setting could not be used (an unreadable certificate file), else empty.
QString Apply_Stored_Settings(TAnalysisRequest &request);

// The project's pages, keyword boxes with their colours and engines as the
// request's. A page given as a local file path becomes its "file://" address.
void Request_Inputs_From_Project(const TProjectData &project, TAnalysisRequest &request);

// The request for `project`, saved as `projectFile` (empty for an unsaved
// one, whose run gets a fresh working directory): the stored settings first,
// then the project's inputs (Request_Inputs_From_Project).
TAnalysisRequest Analysis_Request_For_Project(const TProjectData &project, const QString &projectFile,
                                              QString &settingsProblem);
