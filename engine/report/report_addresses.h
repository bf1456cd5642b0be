#pragma once
// The pages' addresses as the report shows them.
#include "engine/report/report_context.h"

#include <QString>

// `wsURL` of the page without user name and password, with "http://" in front
// unless it begins with "file:///" or names "http://" or "https://"; empty for
// a missing page. Plain text: escape it before it goes into HTML.
QString Web_site_address(const TReportContext &context, int Index_Of_Page);
// The page's address as a link whose text is its domain (or its file path for
// a local file); empty for a missing page. These and the next are HTML: the
// address, domain and path in them are escaped and carry no user name or
// password.
QString Set_Pages_URL(const TReportContext &context, int Page);
// Tag 0: the page's domain; tag 1: its path and query ("/" for a bare
// domain; empty for a local file). With FullHtml each as a link. Empty for
// other tags and missing pages.
QString Set_Domain_name_or_URL(const TReportContext &context, int Index_of_Tag, int Index_of_Page,
                               bool FullHtml);
// `<a href="A" target="_blank">T</a>`: the address is plain text (escaped
// here), the link text is HTML.
QString Link_snippet(const QString &address, const QString &text);
