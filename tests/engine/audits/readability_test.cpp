// Readability: syllables, the two reading-ease formulas, the measures and
// the verdict's rule (two or more measures out of range fail).
#include "engine/audits/readability.h"

#include <gtest/gtest.h>

namespace {

// Joins the copies with single spaces, so 0 copies give an empty string.
QString repeated(const QString &sentence, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << sentence;
    return parts.join(u' ');
}

// A sentence of `words` one-syllable words.
QString sentenceOf(int words)
{
    // The period goes after the joined words, so sentenceOf(3) is "cat cat cat.".
    return repeated(u"cat"_qs, words) + u'.';
}

// Only the language and the text blocks are set. The first field of each block marks a heading, as
// the {true, heading} entries show.
TAuditSnapshot textPage(const QString &lang, const QList<TTextBlock> &blocks)
{
    TAuditSnapshot snapshot;
    snapshot.HtmlLang = lang;
    snapshot.TextBlocks = blocks;
    return snapshot;
}

} // namespace

// Syllables are counted by vowel groups. In English a silent final e is dropped (make is 1) but
// not after a consonant plus l (table is 2), and a number counts as one. With the German flag, ee
// is a single group, umlauts are vowels and a final e is spoken (Bohne is 2).
TEST(Readability, CountsSyllablesByVowelGroups)
{
    struct Case { const char *word; bool german; int syllables; };
    const Case cases[] = {
        {"cat", false, 1},   {"make", false, 1},  {"table", false, 2},  {"coffee", false, 2},
        {"the", false, 1},   {"roasting", false, 2}, {"beautiful", false, 3}, {"2024", false, 1},
        {"Kaffee", true, 2}, {"B\u00e4ume", true, 2}, {"gr\u00fcn", true, 1}, {"Bohne", true, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Count_Syllables(QString::fromUtf8(c.word), c.german), c.syllables) << c.word;
}

TEST(Readability, EnglishFleschAndGermanAmstad)
{
    // 10 sentences of 6 one-syllable words: 206.835 - 1.015 * 6 - 84.6 * 1.
    const TReadability english =
        Measure_Readability(textPage(u"en-GB"_qs, {{false, repeated(u"The cat sat on the mat."_qs, 10)}}));
    EXPECT_EQ(english.Language, u"en"_qs);
    ASSERT_TRUE(english.FleschReadingEase.has_value());
    // 206.835 - 6.09 - 84.6 = 116.145, rounded to one decimal. Scores above 100 are not capped,
    // and the region in en-GB is cut off the language.
    EXPECT_DOUBLE_EQ(*english.FleschReadingEase, 116.1);
    EXPECT_DOUBLE_EQ(english.AverageSentenceWords, 6);

    // 13 sentences of 4 one-syllable words: 180 - 4 - 58.5 * 1.
    const TReadability german =
        Measure_Readability(textPage(u"de"_qs, {{false, repeated(u"Der Hund ist gro\u00df."_qs, 13)}}));
    ASSERT_TRUE(german.FleschReadingEase.has_value());
    // Each sentence, Der Hund ist groß, has four words of one syllable each.
    EXPECT_DOUBLE_EQ(*german.FleschReadingEase, 117.5);

    // French: measured, but no reading ease.
    const TReadability french = Measure_Readability(textPage(u"fr"_qs, {{false, repeated(u"Le chat dort ici."_qs, 13)}}));
    // With no formula for the language the score is empty. The verdict then rests on the other
    // measures, which these short sentences keep in range.
    EXPECT_FALSE(french.FleschReadingEase.has_value());
    EXPECT_EQ(int(french.Verdict), int(TAuditVerdict::Pass));
}

// The html lang attribute wins whenever it is set, lower-cased and cut to its primary subtag, even
// over English text. Without it, common words decide, and text with no words gives an empty
// language.
TEST(Readability, GuessesTheLanguageFromCommonWords)
{
    EXPECT_EQ(Readability_Language(QString(), {{false, u"Der Kaffee und die Bohnen sind nicht teuer."_qs}}), u"de"_qs);
    EXPECT_EQ(Readability_Language(QString(), {{false, u"The beans and the roast are cheap."_qs}}), u"en"_qs);
    EXPECT_EQ(Readability_Language(QString(), {{false, u"12 34"_qs}}), QString());
    EXPECT_EQ(Readability_Language(u"DE-at"_qs, {{false, u"The beans"_qs}}), u"de"_qs);
}

TEST(Readability, TwoMeasuresOutOfRangeFail)
{
    const QString heading = u"Heading"_qs;
    struct Case { const char *what; QList<TTextBlock> blocks; TAuditVerdict verdict; int outOfRange; };
    // Details hold one entry per measure out of range, and the page fails only with two or more.
    // One 25-word sentence in ten gives a 10% share, which stays in range. A 160-word paragraph
    // trips only the paragraph measure. Eight 25-word sentences push both the average and the
    // long-sentence share out. A single 40-word sentence is too little text to judge, while 60
    // words are enough.
    const Case cases[] = {
        {"short sentences", {{false, repeated(sentenceOf(6), 10)}}, TAuditVerdict::Pass, 0},
        {"one long sentence among short ones", {{false, sentenceOf(25) + u' ' + repeated(sentenceOf(5), 9)}},
         TAuditVerdict::Pass, 0},
        {"only a long paragraph", {{false, repeated(sentenceOf(8), 20)}, {true, heading}, {false, sentenceOf(8)}},
         TAuditVerdict::Pass, 1},
        {"long sentences: average and share", {{false, repeated(sentenceOf(25), 4)}, {true, heading},
                                               {false, repeated(sentenceOf(25), 4)}},
         TAuditVerdict::Fail, 2},
        {"too little text", {{false, sentenceOf(40)}}, TAuditVerdict::NotApplicable, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TReadability r = Measure_Readability(textPage(u"en"_qs, c.blocks));
        EXPECT_EQ(int(r.Verdict), int(c.verdict));
        EXPECT_EQ(r.Details.size(), c.outOfRange) << r.Details.join(u" | ").toStdString();
    }
}

TEST(Readability, MeasuresStretchesParagraphsAndSentences)
{
    // 120 words, heading, 200 words in two paragraphs (one of 160), heading, 40 words.
    const TReadability r = Measure_Readability(textPage(u"en"_qs, {{false, repeated(sentenceOf(10), 12)},
                                                                  {true, u"One"_qs},
                                                                  {false, repeated(sentenceOf(10), 16)},
                                                                  {false, repeated(sentenceOf(20), 2)},
                                                                  {true, u"Two"_qs},
                                                                  {false, sentenceOf(22) + u' ' + sentenceOf(18)}}));
    // Headings split the text into stretches of 120, 160 + 40 = 200 and 40 words, and the longest
    // is taken.
    EXPECT_EQ(r.LongestStretchWithoutHeading, 200);
    // Four paragraphs (120, 160, 40, 40 words), of which only the 160 is long, give 1 in 4.
    EXPECT_DOUBLE_EQ(r.LongParagraphShare, 25);
    // 12 + 16 + 2 + 2 sentences, one over 20 words; 360 words.
    EXPECT_DOUBLE_EQ(r.LongSentenceShare, 3.1);
    // 360 / 32 = 11.25, shown to one decimal as 11.3. The long share above is 1 / 32 = 3.125,
    // shown as 3.1, and 20 words exactly does not count as long.
    EXPECT_DOUBLE_EQ(r.AverageSentenceWords, 11.3);
}

TEST(Readability, BodyLinesServeWhenThePageHasNoBlocks)
{
    TAuditSnapshot snapshot;
    snapshot.HtmlLang = u"en"_qs;
    // With no blocks, each line of BodyText is read as a paragraph with no headings. The two
    // 40-word lines therefore form one 80-word stretch.
    snapshot.BodyText = repeated(sentenceOf(10), 4) + u'\n' + repeated(sentenceOf(10), 4);
    const TReadability r = Measure_Readability(snapshot);
    EXPECT_EQ(r.LongestStretchWithoutHeading, 80);
    EXPECT_DOUBLE_EQ(r.AverageSentenceWords, 10);
}
