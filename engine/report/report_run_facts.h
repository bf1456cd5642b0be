#pragma once
// The report header's account of the run: when it ran, every page's full
// address, the keywords, the engine domains searched, and which look-ups ran,
// which were switched off and which failed.
#include "engine/report/report_context.h"

#include <QString>

// The account as HTML (a <dl class="pw-run">), every outside text escaped.
QString Report_Run_Facts(const TReportContext &context);
