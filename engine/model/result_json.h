#pragma once
// The result model as JSON, for scripts (pagewright-cli analyze --json).
#include <QJsonObject>
#include <QString>

#include "engine/model/result_model.h"

QJsonObject ResultToJson(const clAnalyse_Result &result, const QString &workingDirectory);
