#include <gtest/gtest.h>

#include "base/text/regex_match.h"

TEST(PregMatch, OneRowPerMatchUpToTheHighestGroupTakingPart)
{
    TStringArrayArray rows;
    ASSERT_TRUE(Preg_Match(u"(a)|(b)"_qs, u"ab"_qs, rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{u"a"_qs, u"a"_qs}));
    EXPECT_EQ(rows[1], (QStringList{u"b"_qs, QString(), u"b"_qs}));

    EXPECT_FALSE(Preg_Match(u"x"_qs, u"ab"_qs, rows));
    EXPECT_TRUE(rows.isEmpty());
}

TEST(PregMatch, UsesCaselessDotAllAndAnyNewline)
{
    TStringArrayArray rows;
    ASSERT_TRUE(Preg_Match(u"<SCRIPT>(.*?)</script>"_qs, u"<script>a\r\nb</Script>"_qs, rows));
    EXPECT_EQ(rows[0][1], u"a\r\nb"_qs);
    // "$" sees a lone CR as a line end.
    EXPECT_EQ(PregMatchStrings(u"(?m)^(\\w+)$"_qs, u"one\rtwo"_qs, 1), (QStringList{u"one"_qs, u"two"_qs}));
    // Unicode letters are letters, and caseless matching folds them.
    EXPECT_EQ(PregMatchStrings(u"ÉCOLE"_qs, u"école"_qs, 0), QStringList{u"école"_qs});
}

TEST(PregMatch, AnEmptyMatchAdvancesOneCharacter)
{
    // After the empty match at 0 the search goes on at 1, so "b" is never tried at 0.
    EXPECT_EQ(PregMatchStrings(u"x*|b"_qs, u"b"_qs, 0), (QStringList{QString(), QString()}));
    EXPECT_EQ(PregMatchStrings(u"a*"_qs, u"baa"_qs, 0), (QStringList{QString(), u"aa"_qs, QString()}));
    // A surrogate pair is one character.
    EXPECT_EQ(PregMatchStrings(u""_qs, QString::fromUcs4(U"\U0001F600"), 0).size(), 2);
}

TEST(PregMatch, GroupBeyondTheMatchIsEmpty)
{
    EXPECT_EQ(PregMatchStrings(u"(a)|(b)"_qs, u"ab"_qs, 2), (QStringList{QString(), u"b"_qs}));
    EXPECT_EQ(PregMatchStrings(u"a"_qs, u"aa"_qs, 5), (QStringList{QString(), QString()}));
    EXPECT_TRUE(PregMatchStrings(u"z"_qs, u"aa"_qs, 0).isEmpty());
}

TEST(PregMatch, APatternThatDoesNotCompileRaises)
{
    TStringArrayArray rows;
    EXPECT_THROW(Preg_Match(u"(a"_qs, u"a"_qs, rows), RegexCompileError);
    try {
        PregMatchStrings(u"a[b"_qs, u"a"_qs, 0);
        FAIL() << "no error raised";
    } catch (const RegexCompileError &error) {
        EXPECT_NE(std::string(error.what()).find("a[b"), std::string::npos) << error.what();
    }
}
