#include <gtest/gtest.h>

#include <QStringList>

#include "base/text/word_model.h"

TEST(WordModel, RemovableSymbolsAreTheThirtyThreeSeparators)
{
    EXPECT_EQ(std::char_traits<char16_t>::length(Removable_Symbols), size_t(Removable_Symbols_Count));
    EXPECT_EQ(Remove_unnecessary_Symbols(u"a-b_c.d\te\u00A0f~g"), QString::fromUtf16(u"a b c d e\u00A0f~g"));
}

TEST(WordModel, PrepareToWordCountingMakesTheWordList)
{
    struct Case { const char16_t *text, *list; };
    const Case cases[] = {
        {u"", u""},
        {u"   ", u""},
        {u"a", u"a\r\n"},
        {u"  a   b  ", u"a\r\nb\r\n"},
        {u"\x01 a b \x02", u"a\r\nb\r\n"},     // trimming takes every code up to 32
        {u"a \x01 b", u"a\r\n\x01\r\nb\r\n"}, // inside, a control character is a word
        {u"a\tb", u"a\tb\r\n"},               // only the space separates here
    };
    for (const Case &c : cases)
        EXPECT_EQ(Prepare_to_Word_Counting(c.text), QString::fromUtf16(c.list));
}

TEST(WordModel, WordCounterCountsWordsOfPageText)
{
    struct Case { const char16_t *text; int words; };
    const Case cases[] = {
        {u"", 0},
        {u" ,;; , ", 0},
        {u"a", 1},
        {u"a\tb", 2},
        {u"naïve café", 2},
        {u"Don't stop-loss, now!", 5},
        {u"e-mail", 2},
        {u"no\u00A0break space", 2},   // the no-break space is a word character
        {u"“quoted” — dash", 3},
        {u"line one\r\nline two\n\n", 4},
        {u"\x01", 0},
        {u"a \x01 b", 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Word_Counter(c.text), c.words) << QString::fromUtf16(c.text).toStdString();
}

TEST(WordModel, WordCountInKeywordKeepsSeparators)
{
    EXPECT_EQ(Word_Count_in_Keyword(u"search engine"), 2);
    EXPECT_EQ(Word_Count_in_Keyword(u"e-mail"), 1);
    EXPECT_EQ(Word_Count_in_Keyword(u"  web   design  "), 2);
    EXPECT_EQ(Word_Count_in_Keyword(u""), 0);
    EXPECT_EQ(Word_Count_in_Keyword(u"a\r\nb c"), 3); // a line break inside counts too
}

TEST(WordModel, KeywordCounterCountsOverlappingSubstrings)
{
    struct Case { const char16_t *keyword, *text; int count; };
    const Case cases[] = {
        {u"seo", u"seo seoul", 2},
        {u"aa", u"aaaa", 3},
        {u"SEO", u"seo", 0},
        {u"", u"seo", 0},
        {u"web design", u"web design webdesign", 1},
        {u"seo", u"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Keyword_Counter(c.keyword, c.text), c.count);
    EXPECT_EQ(Keyword_counter_nospace(u"web design", u"web design webdesign"), 2);
    EXPECT_EQ(Keyword_counter_nospace(u"webdesign", u"web  design"), 1);
}

TEST(WordModel, KeywordPositionIsTheWordWhereTheFirstOccurrenceEnds)
{
    EXPECT_EQ(Keyword_Position_F(u"tools", u"best seo tools here"), 3);
    EXPECT_EQ(Keyword_Position_F(u"xyz", u"best seo tools here"), 4);
    EXPECT_EQ(Keyword_Position_F(u"seo to", u"best seo tools here"), 3); // ends inside "tools"
    EXPECT_EQ(Keyword_Position_F(u"best", u"best seo best"), 1);
    EXPECT_EQ(Keyword_Position_F(u"x", u""), 0);
}

TEST(WordModel, TopWordsKeepTheFirstHundred)
{
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += QStringLiteral("w%1, ").arg(i);
    const QString top = Get_Top_Words(text);
    const QStringList words = top.split(u' ');
    ASSERT_EQ(words.size(), 100);
    EXPECT_EQ(words.first(), QStringLiteral("w1"));
    EXPECT_EQ(words.last(), QStringLiteral("w100"));

    EXPECT_EQ(Get_Top_Words(u"one, two; three four-five six seven"),
              QString::fromUtf16(u"one two three four five six seven "));
    EXPECT_EQ(Get_Top_Words(u" .. "), QString());

    QString exactly100;
    for (int i = 1; i <= 100; ++i)
        exactly100 += QStringLiteral("w%1 ").arg(i);
    EXPECT_FALSE(Get_Top_Words(exactly100).endsWith(u' '));
}

// The fast counters must agree with the literal definition on any text.
TEST(WordModel, CountersAgreeWithTheWordList)
{
    const char16_t alphabet[] = u"ab -.\t\r\n\x01\u00A0é";
    quint32 seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = round % 23;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += QChar(alphabet[(seed >> 16) % (sizeof(alphabet) / 2 - 1)]);
        }
        const QString list = Prepare_to_Word_Counting(Remove_unnecessary_Symbols(text));
        const int expected = int(list.count(QStringLiteral("\r\n")));
        ASSERT_EQ(Word_Counter(text), expected) << round;
        QString top = list;
        top.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        ASSERT_EQ(Get_Top_Words(text), top) << round;
    }
}
