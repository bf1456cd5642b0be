/*
 * Parses robots.txt bytes into groups of lower-case user-agent names with their allow and disallow
 * rules, and records each rejected line with its 1-based number and a reason. Parse_Robots_Txt
 * strips a byte-order mark and "#" comments, checks each line's directive and value, and starts a
 * new group only when a user-agent line follows some other accepted directive. Robots_Txt_Allows
 * picks the groups naming the crawler, falling back to "*", and tests each of their rules with
 * Robots_Pattern_Matches. The longest matching pattern decides, allow wins a tie, and a path that
 * no rule matches is allowed.
 */
#include "engine/audits/robots_txt.h"

#include <QUrl>

namespace {

// Directives the major crawlers document; anything else is a line no
// crawler understands.
bool isKnownDirective(const QString &directive)
{
    // Entries are lower case; the parser lowercases the directive before this lookup, so
    // "Disallow" and "DISALLOW" both match.
    static const QStringList known = {u"user-agent"_qs, u"allow"_qs,       u"disallow"_qs,
                                      u"sitemap"_qs,    u"crawl-delay"_qs, u"clean-param"_qs,
                                      u"host"_qs,       u"request-rate"_qs, u"visit-time"_qs,
                                      u"noindex"_qs};
    return known.contains(directive);
}

QString shortened(const QString &line)
{
    // A 200-character line keeps its first 117 characters plus "...", so a stored problem text
    // never exceeds 120 characters.
    return line.size() > 120 ? line.left(117) + u"..."_qs : line;
}

// Why the value of `directive` is wrong; empty when it is right.
QString valueProblem(const QString &directive, const QString &value, bool inGroup)
{
    if (directive == u"user-agent")
        return value.isEmpty() ? u"no user-agent given"_qs : QString();
    if (directive == u"allow" || directive == u"disallow") {
        // The caller passes whether any group exists yet, so this rejects only rules that come
        // before the first user-agent line of the file.
        if (!inGroup)
            return u"rule before any user-agent line"_qs;
        // "Disallow: private" is rejected, while an empty "Disallow:" passes here and is later
        // dropped without adding a rule.
        if (!value.isEmpty() && !value.startsWith(u'/') && !value.startsWith(u'*'))
            return u"the pattern must be empty or begin with \"/\" or \"*\""_qs;
        const qsizetype dollar = value.indexOf(u'$');
        // "/a$b" has "$" at index 2 of 4 and is rejected; "/a$" has it at index 2 of 3, the last
        // position, and is accepted.
        if (dollar >= 0 && dollar != value.size() - 1)
            return u"\"$\" may only end the pattern"_qs;
        return QString();
    }
    if (directive == u"sitemap") {
        // In strict mode a malformed address leaves the URL invalid instead of being corrected, so
        // the isValid test below catches it.
        const QUrl url(value, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.isRelative() || url.host().isEmpty()
            || (scheme != u"http" && scheme != u"https" && scheme != u"ftp"))
            return u"the sitemap is not an absolute http(s) or ftp address"_qs;
    }
    // The other known directives, such as crawl-delay or host, are accepted with any value.
    return QString();
}

} // namespace

TRobotsTxt Parse_Robots_Txt(const QByteArray &content)
{
    TRobotsTxt robots;
    QString text = QString::fromUtf8(content);
    // Without this, the first line would start with U+FEFF and be reported as an unknown
    // directive.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Only "\n" splits lines; the "\r" of CRLF files is removed by trimmed() below.
    const QStringList lines = text.split(u'\n');
    bool lastWasAgent = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &raw = lines[n];
        QString line = raw;
        const qsizetype hash = line.indexOf(u'#');
        // A "#" anywhere ends the line, even in the middle of a value.
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        auto problem = [&](const QString &reason) {
            // The reported text is the raw line, comment included.
            robots.Problems.append({int(n + 1), shortened(raw.trimmed()), reason});
        };
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) {
            problem(u"not a directive (no \":\")"_qs);
            continue;
        }
        const QString directive = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        if (!isKnownDirective(directive)) {
            problem(u"unknown directive"_qs);
            continue;
        }
        const QString why = valueProblem(directive, value, !robots.Groups.isEmpty());
        if (!why.isEmpty()) {
            problem(why);
            continue;
        }
        if (directive == u"user-agent") {
            // Blank, comment-only and rejected lines skip the reset below, so they do not split a
            // run of agents. "User-agent: a", "User-agent: b", "Disallow: /x", "User-agent: c"
            // give the groups {a, b} and {c}.
            if (!lastWasAgent || robots.Groups.isEmpty())
                robots.Groups.append(TRobotsTxtGroup());
            robots.Groups.last().Agents.append(value.toLower());
            lastWasAgent = true;
            continue;
        }
        // Any other accepted directive, a sitemap line included, ends the run of agent lines.
        lastWasAgent = false;
        // Groups.last() exists here because valueProblem rejects rules seen before any group. An
        // empty value adds no rule.
        if ((directive == u"allow" || directive == u"disallow") && !value.isEmpty())
            robots.Groups.last().Rules.append(TRobotsTxtRule{directive == u"allow", value});
    }
    return robots;
}

bool Robots_Pattern_Matches(const QString &pattern, const QString &path)
{
    const bool anchored = pattern.endsWith(u'$');
    const QStringView body = anchored ? QStringView(pattern).chopped(1) : QStringView(pattern);
    // "/a*b$" is anchored, has the body "/a*b" and splits into the pieces "/a" and "b".
    const QList<QStringView> pieces = body.split(u'*');
    // The first piece must match at the start; each later one at its first
    // place after the previous (leftmost placement leaves most room).
    qsizetype at = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        if (i == 0) {
            // A pattern that begins with "*" gives an empty first piece, which every path starts
            // with.
            if (!QStringView(path).startsWith(piece))
                return false;
            at = piece.size();
            continue;
        }
        if (anchored && i == pieces.size() - 1) {
            // The last piece must end the path.
            return path.size() - piece.size() >= at && QStringView(path).endsWith(piece);
        }
        // An empty piece, from "**" or a trailing "*", is found at `at` and matches without
        // consuming anything.
        const qsizetype found = QStringView(path).indexOf(piece, at);
        if (found < 0)
            return false;
        at = found + piece.size();
    }
    // Unanchored patterns only need a prefix match. An anchored pattern without "*" must equal the
    // whole path, so "/a$" matches "/a" but not "/ab".
    return !anchored || at == path.size();
}

bool Robots_Txt_Allows(const TRobotsTxt &robots, const QString &crawler, const QString &pathAndQuery)
{
    // These are pointers into robots.Groups and are used only within this call.
    QList<const TRobotsTxtGroup *> groups;
    for (const TRobotsTxtGroup &group : robots.Groups)
        if (group.Agents.contains(crawler))
            groups.append(&group);
    if (groups.isEmpty())
        for (const TRobotsTxtGroup &group : robots.Groups)
            if (group.Agents.contains(u"*"_qs))
                groups.append(&group);
    // Starting at -1 lets the first matching rule decide even when its pattern is short.
    qsizetype longest = -1;
    bool allowed = true;
    for (const TRobotsTxtGroup *group : groups)
        for (const TRobotsTxtRule &rule : group->Rules) {
            if (!Robots_Pattern_Matches(rule.Pattern, pathAndQuery))
                continue;
            // The length is that of the pattern as written, "*" and "$" included, not of the text
            // it matched.
            const qsizetype length = rule.Pattern.size();
            // For "/a/b/c", Disallow "/a" (length 2) loses to Allow "/a/b" (length 4). With equal
            // lengths, allow overrides disallow whatever their order.
            if (length > longest || (length == longest && rule.Allow)) {
                longest = length;
                allowed = rule.Allow;
            }
        }
    return allowed;
}
