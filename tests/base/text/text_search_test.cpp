#include <gtest/gtest.h>

#include "base/text/text_search.h"

TEST(StrToLowerW, MapsEveryCodeUnitAndKeepsTheLength)
{
    struct Case { const char16_t *text, *lower; };
    const Case cases[] = {
        {u"SEO Tools 2024!", u"seo tools 2024!"},
        {u"ÄÖÜ ÉCOLE ΣΟΦΊΑ", u"äöü école σοφία"},
        // U+0130 lower-cases to two characters in full mapping; its simple mapping is "i".
        {u"\u0130STANBUL", u"istanbul"},
        {u"\u212A\u2126\u1E9E\u01C5", u"k\u03C9\u00DF\u01C6"}, // Kelvin, Ohm, capital sharp s, Dž
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrToLowerW(c.text), QString::fromUtf16(c.lower)) << QString::fromUtf16(c.text).toStdString();
    // A surrogate pair is left as it is, unit by unit.
    const QString deseret = QString::fromUcs4(U"\U00010400");
    EXPECT_EQ(StrToLowerW(deseret), deseret);
}

TEST(StrPosW, FindsFromAOneBasedStart)
{
    struct Case { const char16_t *search, *source; int start, expected; };
    const Case cases[] = {
        {u"b", u"abcb", 1, 2},
        {u"b", u"abcb", 3, 4},
        {u"b", u"abcb", 5, 0},
        {u"B", u"abcb", 1, 0},  // case-sensitive
        {u"b", u"abcb", 0, 0},  // start 0
        {u"", u"abcb", 1, 0},   // empty search
        {u"cbx", u"abcb", 3, 0}, // longer than the rest
        {u"cb", u"abcb", 3, 3},
        {u"x", u"", 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrPosW(c.search, c.source, c.start), c.expected)
            << QString::fromUtf16(c.search).toStdString() << " in "
            << QString::fromUtf16(c.source).toStdString() << " from " << c.start;
}

TEST(StrReplaceW, ReplacesLeftToRightWithoutOverlap)
{
    EXPECT_EQ(StrReplaceW(u"aaaa", u"aa", u"b"), QString::fromUtf16(u"bb"));
    EXPECT_EQ(StrReplaceW(u"aaa", u"aa", u"xyz"), QString::fromUtf16(u"xyza"));
    EXPECT_EQ(StrReplaceW(u"a b c", u" ", u"\r\n"), QString::fromUtf16(u"a\r\nb\r\nc"));
    EXPECT_EQ(StrReplaceW(u"Aa", u"a", u""), QString::fromUtf16(u"A"));
    EXPECT_EQ(StrReplaceW(u"abc", u"", u"x"), QString::fromUtf16(u"abc"));
    EXPECT_TRUE(StrReplaceW(u"", u"a", u"x").isEmpty());
}
