// robots.txt: which lines no crawler understands, and what the rules allow.
#include "engine/audits/robots_txt.h"

#include <gtest/gtest.h>

namespace {

// Collects only the line numbers of the problems, in the order Parse_Robots_Txt reports them.
QList<int> problemLines(const char *content)
{
    QList<int> lines;
    for (const TRobotsTxtProblem &problem : Parse_Robots_Txt(QByteArray(content)).Problems)
        lines.append(problem.Line);
    return lines;
}

} // namespace

TEST(RobotsTxt, FlagsLinesOutsideTheDirectiveGrammar)
{
    struct Case { const char *what; const char *content; QList<int> bad; };
    // Accepted input includes # comments (also after a rule), blank lines, CR LF endings, field
    // names in any case, an empty Allow, crawl-delay, an absolute sitemap, several user-agent
    // lines sharing one group, and * or a final $ in patterns. Each line outside the grammar is
    // flagged on its own, so an HTML page flags both its lines. A rule with no group before it is
    // flagged, and an empty user-agent flags itself and the rule that depends on it.
    const Case cases[] = {
        {"empty", "", {}},
        {"comments, blank lines, CR LF, any case",
         "\xEF\xBB\xBF# top\r\n\r\nUser-Agent: *\r\nDISALLOW: /private # why\r\nAllow:\r\nCrawl-delay: 5\r\n"
         "Sitemap: https://example.com/sitemap.xml\r\n",
         {}},
        {"several agents share a group", "user-agent: a\nuser-agent: b\ndisallow: /x\n", {}},
        {"wildcards and end anchor", "user-agent: *\ndisallow: /*.pdf$\ndisallow: *?session=\n", {}},
        {"no colon", "user-agent: *\nDisallow /private\n", {2}},
        {"unknown directive", "user-agent: *\nnoarchive: /x\n", {2}},
        {"HTML served as robots.txt", "<!DOCTYPE html>\n<html><body>Not found</body></html>\n", {1, 2}},
        {"rule before any user-agent", "disallow: /x\nuser-agent: *\ndisallow: /y\n", {1}},
        {"empty user-agent", "user-agent:\ndisallow: /\n", {1, 2}},
        {"pattern without a leading slash", "user-agent: *\ndisallow: private\n", {2}},
        {"dollar inside the pattern", "user-agent: *\ndisallow: /a$b\n", {2}},
        {"relative sitemap", "sitemap: /sitemap.xml\n", {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(problemLines(c.content), c.bad);
    }
}

TEST(RobotsTxt, LongestMatchDecidesAndAllowWinsTies)
{
    const TRobotsTxt robots = Parse_Robots_Txt("user-agent: *\n"
                                               "disallow: /shop\n"
                                               "allow: /shop/public\n"
                                               "disallow: /*.pdf$\n"
                                               "allow: /same\n"
                                               "disallow: /same\n"
                                               "\n"
                                               "user-agent: googlebot\n"
                                               "disallow: /\n");
    struct Case { const char *crawler; const char *path; bool allowed; };
    const Case cases[] = {
        {"*", "/", true},
        {"*", "/shop", false},
        {"*", "/shop/cart?x=1", false},
        {"*", "/shop/public/a", true},
        {"*", "/files/a.pdf", false},
        {"*", "/files/a.pdf?download=1", true},
        {"*", "/same", true},
        {"googlebot", "/shop/public/a", false}, // its own group, not "*"
        {"bingbot", "/shop", false},            // no group of its own: "*"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.crawler) + " " + c.path);
        EXPECT_EQ(Robots_Txt_Allows(robots, QString::fromLatin1(c.crawler), QString::fromLatin1(c.path)), c.allowed);
    }
}

TEST(RobotsTxt, PatternMatching)
{
    // Without $ a pattern matches any path starting with it. * matches any run of characters,
    // slashes included, and several * still find a later match, as /a-c-b-c shows. A final $ must
    // meet the end of the path.
    struct Case { const char *pattern; const char *path; bool matches; };
    const Case cases[] = {
        {"/a", "/abc", true},      {"/a$", "/abc", false},       {"/a$", "/a", true},
        {"/*/b", "/x/y/b", true},  {"/*b$", "/x/yb", true},      {"/*b$", "/x/yb/c", false},
        {"*", "/anything", true},  {"/a*b*c", "/a-c-b-c", true}, {"/a*b*c", "/a-c-b", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.path);
        EXPECT_EQ(Robots_Pattern_Matches(QString::fromLatin1(c.pattern), QString::fromLatin1(c.path)), c.matches);
    }
}
