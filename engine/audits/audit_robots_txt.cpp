// robots-txt: the site's robots.txt is one every crawler understands; that
// it shuts the page out is told in the details.
#include "engine/audits/page_audits_run.h"
#include "engine/audits/robots_txt.h"

#include <QUrl>

namespace {

constexpr int kListedProblems = 20;

QString pathAndQuery(const QString &address)
{
    const QUrl url(address);
    QString path = QString::fromUtf8(url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment));
    if (path.isEmpty() || !path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

} // namespace

TAuditResult Audit_Robots_Txt(const TAuditInput &input)
{
    TAuditResult result;
    const TRobotsTxtAnswer &answer = input.Robots;
    // Files and robots.txt files that were not requested leave the result not applicable.
    if (input.IsLocalFile() || !answer.Requested)
        return result;
    if (!answer.Received) {
        result.Verdict = TAuditVerdict::Fail;
        result.Details << QStringLiteral("robots.txt could not be fetched: %1").arg(answer.Error);
        return result;
    }
    // A server error fails at once. A 4xx status is handled below as a missing file that allows
    // everything.
    if (answer.Status >= 500) {
        result.Verdict = TAuditVerdict::Fail;
        result.Details << QStringLiteral("robots.txt answered with HTTP status %1").arg(answer.Status);
        return result;
    }
    result.Verdict = TAuditVerdict::Pass;
    if (answer.Status >= 400) {
        result.Details << QStringLiteral("No robots.txt (HTTP status %1): every page may be crawled").arg(answer.Status);
        return result;
    }
    const TRobotsTxt robots = Parse_Robots_Txt(answer.Body);
    // Any parse problem fails the check, but the parsed rules are still used below to test the
    // page.
    if (!robots.Problems.isEmpty())
        result.Verdict = TAuditVerdict::Fail;
    if (answer.Cut)
        result.Details << QStringLiteral("robots.txt is larger than %1 KiB: only its lines up to there were read, "
                                         "as crawlers read no further")
                              .arg(kMaxRobotsTxtBytes / 1024);
    // At most kListedProblems problems get a line each, and the rest are summed up after them.
    for (qsizetype i = 0; i < robots.Problems.size() && i < kListedProblems; ++i) {
        const TRobotsTxtProblem &problem = robots.Problems[i];
        result.Details << QStringLiteral("Line %1: \"%2\": %3").arg(problem.Line).arg(problem.Text, problem.Reason);
    }
    if (robots.Problems.size() > kListedProblems)
        result.Details << QStringLiteral("... and %1 more lines").arg(robots.Problems.size() - kListedProblems);

    const QString path = pathAndQuery(input.EffectiveUrl());
    QStringList blocked;
    // Each crawler is tested on its own, and "*" is reported as all other crawlers. A disallow
    // only adds a detail and never changes the verdict.
    for (const char *crawler : {"*", "googlebot", "bingbot", "slurp"})
        if (!Robots_Txt_Allows(robots, QString::fromLatin1(crawler), path))
            blocked << (crawler[0] == '*' ? u"all other crawlers"_qs : QString::fromLatin1(crawler));
    if (!blocked.isEmpty())
        result.Details << QStringLiteral("robots.txt disallows this page for %1").arg(blocked.join(u", "));
    return result;
}
