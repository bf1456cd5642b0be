#pragma once
// The twelve technical checks and the readability of one page, over the
// snapshot, the HTTP answer and robots.txt. Plain computation: no browser,
// no network.
#include "engine/audits/audit_input.h"
#include "engine/model/page_audits.h"

#include <array>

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

// Every check of Audit_Checks in table order, then the readability.
TPageAudits Run_Page_Audits(const TAuditInput &input);

// One check each (audit_*.cpp).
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

// The check functions' part of the checks' table (engine/model/page_audits.h):
// one row per TAuditId, in enum order.
struct TAuditCheck {
    TAuditId Id;
    TAuditResult (*Check)(const TAuditInput &input);
};

inline constexpr std::array<TAuditCheck, TAuditIdCount> Audit_Checks{{
    {TAuditId::HttpStatus, Audit_Http_Status},
    {TAuditId::Indexable, Audit_Indexable},
    {TAuditId::RobotsTxt, Audit_Robots_Txt},
    {TAuditId::Canonical, Audit_Canonical},
    {TAuditId::Hreflang, Audit_Hreflang},
    {TAuditId::LinkText, Audit_Link_Text},
    {TAuditId::CrawlableLinks, Audit_Crawlable_Links},
    {TAuditId::ImageAlt, Audit_Image_Alt},
    {TAuditId::Title, Audit_Title},
    {TAuditId::MetaDescription, Audit_Meta_Description},
    {TAuditId::Viewport, Audit_Viewport},
    {TAuditId::StructuredData, Audit_Structured_Data},
}};

static_assert(audit_table_detail::Rows_Match_Ids(Audit_Checks), "Audit_Checks must be indexed by TAuditId");
