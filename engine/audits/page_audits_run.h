#pragma once
// The twelve technical checks and the readability of one page, over the
// snapshot, the HTTP answer and robots.txt. Plain computation: no browser,
// no network.
#include "engine/audits/audit_input.h"
#include "engine/model/page_audits.h"

struct TAuditInput {
    QString PageAddress; // as the user gave it (decides file: pages)
    TAuditSnapshot Snapshot;
    TPageHttpAnswer Answer;
    TRobotsTxtAnswer Robots;

    // The address the page ended up at: the HTTP answer's final address,
    // else the document's, else the one given.
    QString EffectiveUrl() const;
    bool IsLocalFile() const;
};

TPageAudits Run_Page_Audits(const TAuditInput &input);

// One check each (page_audits_*.cpp).
TAuditResult Audit_Http_Status(const TAuditInput &input);
TAuditResult Audit_Indexable(const TAuditInput &input);
TAuditResult Audit_Robots_Txt(const TAuditInput &input);
TAuditResult Audit_Canonical(const TAuditInput &input);
TAuditResult Audit_Hreflang(const TAuditInput &input);
TAuditResult Audit_Link_Text(const TAuditInput &input);
TAuditResult Audit_Crawlable_Links(const TAuditInput &input);
TAuditResult Audit_Image_Alt(const TAuditInput &input);
TAuditResult Audit_Title(const TAuditInput &input);
TAuditResult Audit_Meta_Description(const TAuditInput &input);
TAuditResult Audit_Viewport(const TAuditInput &input);
TAuditResult Audit_Structured_Data(const TAuditInput &input);
