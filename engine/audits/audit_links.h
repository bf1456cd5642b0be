#pragma once
#include "engine/audits/page_audits_run.h"

// The page's canonical and alternate links: the <link> elements in <head>
// followed by those of the HTTP answer's Link headers.
QList<TAuditLink> Head_And_Header_Links(const TAuditInput &input);
// Every canonical and alternate link: <link> elements anywhere, then Link headers.
QList<TAuditLink> All_Links(const TAuditInput &input);
bool Has_Rel(const TAuditLink &link, QStringView rel);
// True for an hreflang alternate.
bool Is_Hreflang_Link(const TAuditLink &link);
