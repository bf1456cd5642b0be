/*
 * Reads a robots.txt body line by line for two things: its Sitemap lines and the Crawl-delay that
 * applies to the given crawler. A run of consecutive User-agent lines forms one group's agent
 * list, and any other directive ends that run. A delay from the crawler's own group wins over one
 * from "*".
 */
#include "engine/crawl/robots_directives.h"

#include <QList>

#include <cmath>

namespace {

// A Crawl-delay larger than this is read as this: a hostile robots.txt must
// not stall the crawl for days.
constexpr double kMaxCrawlDelaySeconds = 60;

} // namespace

TRobotsDirectives Read_Robots_Directives(const QByteArray &content, const QString &crawler)
{
    TRobotsDirectives directives;
    int ownDelay = -1;
    int anyDelay = -1;
    QStringList agents;
    bool lastWasAgent = false;
    for (const QByteArray &raw : content.split('\n')) {
        QByteArray line = raw;
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray directive = line.left(colon).trimmed().toLower();
        const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed());
        if (directive == "user-agent") {
            // A User-agent line that follows any other directive opens a new group. Blank and
            // comment-only lines have no colon and are skipped above, so they never end a run of
            // agents.
            if (!lastWasAgent)
                agents.clear();
            agents.append(value.toLower());
            lastWasAgent = true;
            continue;
        }
        lastWasAgent = false;
        if (directive == "sitemap") {
            if (!value.isEmpty() && directives.Sitemaps.size() < kMaxRobotsSitemaps)
                directives.Sitemaps.append(value);
        } else if (directive == "crawl-delay") {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || !std::isfinite(seconds) || seconds < 0)
                continue;
            // The delay is capped before rounding: 90.4 seconds becomes 60,000 ms and 1.5 becomes
            // 1,500. A later delay in a matching group replaces an earlier one.
            const int ms = int(std::lround(std::min(seconds, kMaxCrawlDelaySeconds) * 1000));
            if (agents.contains(crawler))
                ownDelay = ms;
            else if (agents.contains(u"*"))
                anyDelay = ms;
        }
    }
    // -1 means no delay was read, so an own-group delay of 0 still overrides the "*" delay.
    directives.CrawlDelayMs = ownDelay >= 0 ? ownDelay : qMax(anyDelay, 0);
    return directives;
}
