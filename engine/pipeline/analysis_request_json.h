#pragma once
// An analysis request as one JSON document: how the window hands a run to the
// analysis program (on its standard input) and what
// "pagewright-analyze --request FILE" reads. Every field of the request is
// written; reading starts from a default request, so a document may leave
// fields out.
#include <QByteArray>
#include <QString>

#include "engine/pipeline/analysis_request.h"

QByteArray Request_To_Json(const TAnalysisRequest &request);
// False with `error` for a document that is not a request (not JSON, not an
// object, a field of the wrong type, too many competitors, an unreadable
// certificate).
bool Request_From_Json(const QByteArray &json, TAnalysisRequest &request, QString &error);

// The longest request document read (a request is a few kilobytes; CA
// certificates make it larger).
inline constexpr qint64 kMaxRequestBytes = 4 << 20;
