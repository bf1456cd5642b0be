// The technical checks block: images and verdicts per page, details as an
// escaped pop-up, suggestions for the user's page only.
#include "engine/report/report_sections.h"
#include "engine/report/section_technical.h"
#include "tests/engine/report/section_fixture_test.h"
#include "engine/report/report_snippets.h"

namespace {

// Marks the page's audits as measured and stores one verdict with its details. A page never passed
// here stays unmeasured and shows nothing.
void setAudit(clPage &page, TAuditId id, TAuditVerdict verdict, const QStringList &details = {})
{
    page.Audits.Measured = true;
    page.Audits[id] = {verdict, details};
}

} // namespace

// Only a failure on page 0 adds a bulb and a key, so "audit_title" is the one key expected. A
// competitor's failure shows the negative image without a bulb. A check with no stored result on a
// measured page reads "Not applicable" with no image.
TEST(SectionTechnical, VerdictsImagesAndSuggestionsPerPage)
{
    TSectionFixture f(3);
    setAudit(f.Page(0), TAuditId::Title, TAuditVerdict::Fail, {u"The page has no <title>"_qs});
    setAudit(f.Page(0), TAuditId::Viewport, TAuditVerdict::Pass);
    setAudit(f.Page(1), TAuditId::Title, TAuditVerdict::Fail);
    setAudit(f.Page(1), TAuditId::HttpStatus, TAuditVerdict::Fail);

    const TCheckResult own = Set_Technical_Check(f.Context(), TAuditId::Title, 0);
    EXPECT_EQ(own.Image, kNegative);
    // The title attribute holds the tip's markup: the element quoted is text
    // in that markup, escaped again for the attribute.
    EXPECT_EQ(own.Value, Link_with_popup_message(u"Failed"_qs, u"The page has no &amp;lt;title&amp;gt;"_qs));
    EXPECT_FALSE(own.Bulb.isEmpty());

    const TCheckResult rival = Set_Technical_Check(f.Context(), TAuditId::HttpStatus, 1);
    EXPECT_EQ(rival.Image, kNegative);
    EXPECT_TRUE(rival.Bulb.isEmpty());

    const TCheckResult passed = Set_Technical_Check(f.Context(), TAuditId::Viewport, 0);
    EXPECT_EQ(passed.Image, kPositive);
    EXPECT_EQ(passed.Value, u"Passed"_qs);
    EXPECT_TRUE(passed.Bulb.isEmpty());

    const TCheckResult notApplicable = Set_Technical_Check(f.Context(), TAuditId::Canonical, 0);
    EXPECT_TRUE(notApplicable.Image.isEmpty());
    EXPECT_EQ(notApplicable.Value, u"Not applicable"_qs);

    // A page never audited (a run cut short) shows nothing.
    EXPECT_EQ(Set_Technical_Check(f.Context(), TAuditId::Title, 2).Value, QString());
    EXPECT_EQ(f.GeneralKeys(), QStringList({u"audit_title"_qs}));
}

// Several details are joined by an escaped line break. Each detail is escaped twice, once as text
// in the tip and once for the attribute, so "a&b" ends up as "a&amp;amp;b".
TEST(SectionTechnical, DetailsQuotingElementsKeepThemOneALine)
{
    TSectionFixture f;
    setAudit(f.Page(0), TAuditId::ImageAlt, TAuditVerdict::Fail,
             {u"<img src=\"divider.png\"> has no alt attribute"_qs, u"<img src=\"a&b.png\"> has no alt attribute"_qs});
    const QString value = Set_Technical_Check(f.Context(), TAuditId::ImageAlt, 0).Value;
    EXPECT_EQ(value, Link_with_popup_message(
                         u"Failed"_qs, u"&amp;lt;img src=&amp;quot;divider.png&amp;quot;&amp;gt; has no alt attribute"
                                       u"&lt;br&gt;&amp;lt;img src=&amp;quot;a&amp;amp;b.png&amp;quot;&amp;gt; has no alt "
                                       u"attribute"_qs));
}

// Every audit passes on both pages, and then only page 0's readability fails. The block renders
// twelve rows, from HTTP status to Structured data, plus a readability row, which makes 13 rows
// split on "\r\n".
TEST(SectionTechnical, BlockListsTwelveChecksAndReadability)
{
    TSectionFixture f(2);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < TAuditIdCount; ++i)
            setAudit(f.Page(p), TAuditId(i), TAuditVerdict::Pass);
    f.Page(0).Audits.Readability.Verdict = TAuditVerdict::Fail;
    f.Page(0).Audits.Readability.FleschReadingEase = 42.25;
    f.Page(0).Audits.Readability.Details = QStringList{u"Reading ease 42.3 is below 60"_qs};
    f.WriteTemplate("Report technical.txt",
                    "{% for r 1 to $auditcount %}{$audit_label|$r}|{$audit1|$r}|{$audit2|$r}|{$audit3|$r}|"
                    "{$audit_suggestion|$r}\n{% endfor %}");
    const QStringList rows = Add_Technical_Checks(f.Context(), 1).trimmed().split(u"\r\n"_qs);
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[0], u"HTTP status|"_qs + kPositive + u"Passed|"_qs + kPositive + u"Passed||"_qs);
    EXPECT_TRUE(rows[11].startsWith(u"Structured data|"_qs));
    const QStringList readability = rows[12].split(u'|');
    EXPECT_EQ(readability[0], u"Readability"_qs);
    // The failed label shows the reading ease with one decimal, so 42.25 becomes 42.3. Page 1's
    // readability was never set and reads "Not applicable", even though its other audits pass.
    EXPECT_EQ(readability[1], kNegative + Link_with_popup_message(u"Failed (reading ease 42.3)"_qs,
                                                                  u"Reading ease 42.3 is below 60"_qs));
    EXPECT_EQ(readability[2], u"Not applicable"_qs);
    EXPECT_FALSE(readability[4].isEmpty()); // the bulb
    EXPECT_EQ(f.GeneralKeys(), QStringList({u"audit_readability"_qs}));
}
