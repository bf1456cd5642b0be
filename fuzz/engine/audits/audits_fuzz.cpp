// Feeds fuzzed bytes to the technical checks' readers of outside input: a
// robots.txt file and its rules, Link header values, hreflang values, a
// structured data block and readability over the text, and checks that the
// verdicts keep their invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audits/language_tags.h"
#include "engine/audits/link_header.h"
#include "engine/audits/page_audits_run.h"
#include "engine/audits/readability.h"
#include "engine/audits/robots_txt.h"

namespace {

// Aborting on a broken invariant makes libFuzzer record the input as a crash.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Invalid UTF-8 sequences become replacement characters, so every input yields some text.
    const QString text = QString::fromUtf8(bytes);

    // Every problem the robots.txt reader reports must name a line from 1 upward and give a
    // reason.
    const TRobotsTxt robots = Parse_Robots_Txt(bytes);
    for (const TRobotsTxtProblem &problem : robots.Problems)
        check(problem.Line >= 1 && !problem.Reason.isEmpty());
    // The text up to its first line break, or all of it if there is none; it serves as path,
    // address and hreflang value.
    const QString firstLine = text.section(u'\n', 0, 0);
    Robots_Txt_Allows(robots, u"googlebot"_qs, firstLine);
    Robots_Pattern_Matches(firstLine, text);

    Links_From_Link_Headers({bytes});
    Is_Valid_Hreflang(firstLine);

    // Both the page and robots.txt are marked requested and received with status 200, so the
    // fuzzed headers, robots body, metas, links, JSON-LD and text blocks are presented as real
    // answers.
    TAuditInput input;
    input.PageAddress = firstLine;
    input.Answer.Requested = input.Answer.Received = true;
    input.Answer.Status = 200;
    input.Answer.FinalUrl = firstLine;
    input.Answer.Headers = {{"x-robots-tag", bytes}, {"link", bytes}};
    input.Robots.Requested = input.Robots.Received = true;
    input.Robots.Status = 200;
    input.Robots.Body = bytes;
    input.Snapshot.JsonLd = {text};
    input.Snapshot.Metas = {{u"robots"_qs, text}, {u"viewport"_qs, text}};
    input.Snapshot.Links = {{u"canonical"_qs, firstLine, false, QString(), true},
                            {u"alternate"_qs, text, true, firstLine, true}};
    input.Snapshot.TextBlocks = {{false, text}, {true, firstLine}, {false, text}};
    const TPageAudits audits = Run_Page_Audits(input);
    // The shares are percentages and must stay within 0 to 100; a failing verdict must carry at
    // least two details.
    check(audits.Measured);
    const TReadability &readability = audits.Readability;
    check(readability.LongSentenceShare >= 0 && readability.LongSentenceShare <= 100);
    check(readability.LongParagraphShare >= 0 && readability.LongParagraphShare <= 100);
    check(readability.Verdict != TAuditVerdict::Fail || readability.Details.size() >= 2);
    return 0;
}
