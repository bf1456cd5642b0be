#pragma once
// The site audit report's style sheet, written beside the report.
inline constexpr char SITE_AUDIT_ASSETS_FOLDER[] = "Site Audit files";
inline constexpr char SITE_AUDIT_STYLE_FILE[] = "site-audit.css";

extern const char Site_Audit_Css[];
