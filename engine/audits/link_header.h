#pragma once
#include "engine/audits/audit_input.h"

// The canonical and alternate links of HTTP Link header values
// ("<https://x/>; rel=\"canonical\", <https://x/de>; rel=alternate; hreflang=de").
QList<TAuditLink> Links_From_Link_Headers(const QList<QByteArray> &values);
