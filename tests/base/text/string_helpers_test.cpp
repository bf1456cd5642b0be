#include <gtest/gtest.h>

#include "base/text/string_helpers.h"

TEST(IniQuoting, QuotedValuesGetOneMorePair)
{
    EXPECT_EQ(QuotifyForIni(u"\"x\""_qs), u"\"\"x\"\""_qs);
    EXPECT_EQ(DeQuotifyForIni(u"\"\"x\"\""_qs), u"\"x\""_qs);
    EXPECT_EQ(QuotifyForIni(u"\"x"_qs), u"\"x"_qs);
    EXPECT_EQ(QuotifyForIni(u"\""_qs), u"\""_qs);
    EXPECT_EQ(DeQuotifyForIni(u"\"\""_qs), QString());
    EXPECT_EQ(DeQuotifyForIni(u"plain"_qs), u"plain"_qs);
}

TEST(StringExplode, KeepsInnerEmptyPiecesButNotATrailingOne)
{
    EXPECT_EQ(StringExplode(u"a,,b", u','), (QStringList{u"a"_qs, QString(), u"b"_qs}));
    EXPECT_EQ(StringExplode(u"a,b,", u','), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(StringExplode(u",a", u','), (QStringList{QString(), u"a"_qs}));
    EXPECT_TRUE(StringExplode(u"", u',').isEmpty());
    EXPECT_EQ(StringExplode(u"abc", u','), QStringList{u"abc"_qs});
}

TEST(Between, CutsBetweenMarkers)
{
    struct Case { const char16_t *start, *end, *text, *between, *reverse; };
    const Case cases[] = {
        {u"(", u")", u"a(b)c(d)", u"b", u"d"},
        {u"(", u"]", u"a(b)c(d)", u"", u""},
        {u"[", u")", u"a(b)c(d)", u"", u""},
        {u"", u")", u"a(b)c(d)", u"a(b", u"a(b)c(d"},
        {u"(", u"", u"a(b)c(d)", u"b)c(d)", u"d)"},
        {u"<b>", u"</b>", u"<b>one</b> <b>two</b>", u"one", u"two"},
        {u"((", u"))", u"(((x)))", u"(x", u"x)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Between(c.start, c.end, c.text), QString::fromUtf16(c.between));
        EXPECT_EQ(BetweenReverse(c.start, c.end, c.text), QString::fromUtf16(c.reverse));
    }
}
