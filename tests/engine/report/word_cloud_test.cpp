// Keyword cloud: words, stop words, word groups, combination, fallback,
// size classes and the order of assembly.
#include "engine/report/word_cloud.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

QStringList Words(const QString &text)
{
    QStringList words;
    ExtractTextWords(text, words);
    return words;
}

// "word word word" n times in a row: a count of n for the word and no
// repeated pairs or longer groups (every run inside repeats the word).
QString Repeated(const QString &word, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << word;
    return parts.join(u' ');
}

QString Snippet(const QString &cls, const QString &group, int weight)
{
    return QStringLiteral("<span class=\"%1\" title=\"%2 (%3)\">&nbsp;%2&nbsp;</span> ")
        .arg(cls, group)
        .arg(weight);
}

// The entries of a cloud as "group (weight):class", in cloud order.
QStringList Entries(const QString &cloud)
{
    static const QRegularExpression span(QStringLiteral("<span class=\"(\\w+)\" title=\"([^\"]*)\">"));
    QStringList out;
    for (auto it = span.globalMatch(cloud); it.hasNext();) {
        const auto m = it.next();
        out << m.captured(2) + u':' + m.captured(1);
    }
    return out;
}

TEST(WordCloudWords, SplitsOnEverythingButLettersDigitsAndApostrophes)
{
    EXPECT_EQ(Words(QStringLiteral("Rock'n'roll, 42 caf\u00e9s--and\tMORE!")),
              (QStringList{"Rock'n'roll", "42", "caf\u00e9s", "and", "MORE"}));
    EXPECT_EQ(Words(QStringLiteral("  ...  ")), QStringList{});
    // A letter outside the basic plane stays inside its word.
    EXPECT_EQ(Words(QStringLiteral("x\U0001D400y z")), (QStringList{QStringLiteral("x\U0001D400y"), "z"}));
}

TEST(WordCloudWords, StopWordListHasItsWords)
{
    const QStringList stop = Words(QString::fromLatin1(ENG_STOPWORDS));
    EXPECT_EQ(stop.size(), 181);
    EXPECT_TRUE(stop.contains("can't"));
    EXPECT_TRUE(stop.contains("yourselves"));
}

TEST(WordCloudWords, RemovesShortWordsNumbersAndStopWordsInAnyCase)
{
    QStringList words{"THE", "The", "x", "1234", "12b", "Couldn't", "Garden", "re", "gardens", "\u0661\u0662"};
    RemoveStopwords(words);
    EXPECT_EQ(words, (QStringList{"12b", "Garden", "gardens"}));
    EXPECT_TRUE(IsAllDigits(u"0042"));
    EXPECT_FALSE(IsAllDigits(u"4a"));
    EXPECT_FALSE(IsAllDigits(u""));
}

// A group from its text, interning its words.
TWordGroup Group(TWordVocabulary &vocabulary, const QString &text)
{
    TWordIdList ids;
    for (const QString &word : text.split(u' '))
        ids.push_back(vocabulary.Intern(word));
    return MakeGroup(ids.data(), int(ids.size()));
}

// A map's present entries as "text=count", in map order.
QStringList Listed(const TWordVocabulary &vocabulary, const TWordCountMap &map)
{
    QStringList out;
    map.ForEach([&](const TWordGroup &g, int count) { out << QStringLiteral("%1=%2").arg(GroupText(vocabulary, g)).arg(count); });
    return out;
}

TEST(WordCloudGroups, CountsLowerCasedRunsAndSkipsRunsThatRepeatAWord)
{
    TWordVocabulary vocabulary;
    const TWordIdList ids = InternLowerCaseWords({"Cat", "dog", "cat", "Dog", "bird"}, vocabulary);
    EXPECT_EQ(vocabulary.Size(), 3);
    TWordCountMap singles, pairs, triples, quads;
    ExtractWordGroups(ids, singles, 1);
    ExtractWordGroups(ids, pairs, 2);
    ExtractWordGroups(ids, triples, 3);
    ExtractWordGroups(ids, quads, 4);

    EXPECT_EQ(Listed(vocabulary, singles), (QStringList{"cat=2", "dog=2", "bird=1"}));
    EXPECT_EQ(Listed(vocabulary, pairs), (QStringList{"cat dog=2", "dog cat=1", "dog bird=1"}));
    // "cat dog cat" and "dog cat dog" repeat a word; only the last run counts.
    EXPECT_EQ(Listed(vocabulary, triples), (QStringList{"cat dog bird=1"}));
    EXPECT_TRUE(quads.IsEmpty());
}

TEST(WordCloudGroups, MapKeepsOrderAndForgetsRemovedEntries)
{
    TWordVocabulary v;
    TWordCountMap map;
    for (int i = 0; i < 500; ++i) // grows its table several times
        map.Add(Group(v, QStringLiteral("w%1 x").arg(i)), i);
    map.Remove(Group(v, "w7 x"));
    EXPECT_EQ(map.Size(), 499);
    EXPECT_EQ(map.Find(Group(v, "w7 x")), nullptr);
    ASSERT_NE(map.Find(Group(v, "w499 x")), nullptr);
    EXPECT_EQ(*map.Find(Group(v, "w499 x")), 499);
    EXPECT_EQ(map.Find(Group(v, "w499")), nullptr); // same first word, other length
    EXPECT_EQ(Listed(v, map).first(), "w0 x=0");
}

TEST(WordCloudCombine, LongerGroupAbsorbsItsParts)
{
    TWordVocabulary v;
    TWordCountArray counts;
    counts[1].Add(Group(v, "seo tool"), 5);
    counts[1].Add(Group(v, "tool box"), 1);
    counts[1].Add(Group(v, "box seo"), 1);
    counts[1].Add(Group(v, "cup lid"), 3);
    counts[0].Add(Group(v, "seo"), 7);    // 7 - 5 leaves 2: an entry of its own
    counts[0].Add(Group(v, "tool"), 5);   // 5 - 5 leaves 0: no entry, still in the map
    counts[0].Add(Group(v, "box"), 1);    // "tool box" never reached 2: untouched
    counts[0].Add(Group(v, "lid"), 1);    // inside a repeated pair but below 2: removed
    counts[0].Add(Group(v, "lonely"), 1);
    TWordCountMap all;
    all.Add(Group(v, "stale"), 9); // the combination starts from an empty map

    CombineWordGroups(all, counts);

    EXPECT_EQ(Listed(v, all), (QStringList{"seo tool=5", "cup lid=3", "seo=2"}));
    EXPECT_EQ(Listed(v, counts[0]), (QStringList{"seo=2", "tool=0", "box=1", "lonely=1"}));
}

TEST(WordCloudCombine, FourWordGroupLowersEveryShorterRunInside)
{
    TWordVocabulary v;
    TWordCountArray counts;
    counts[3].Add(Group(v, "a1 b1 c1 d1"), 2);
    counts[2].Add(Group(v, "a1 b1 c1"), 3);
    counts[2].Add(Group(v, "b1 c1 d1"), 2);
    counts[1].Add(Group(v, "b1 c1"), 6);
    counts[0].Add(Group(v, "d1"), 9);
    TWordCountMap all;
    CombineWordGroups(all, counts);
    // "a1 b1 c1" keeps 1 (not an entry), "b1 c1 d1" falls to 0; "b1 c1" is
    // lowered by the quad (to 4) and by nothing else, "d1" by the quad only.
    EXPECT_EQ(Listed(v, all), (QStringList{"a1 b1 c1 d1=2", "b1 c1=4", "d1=7"}));
}

TEST(WordCloudCombine, PhraseRepeatedAsAWholeHidesItsWordsAndPairs)
{
    // Ten single words that repeat (and form no repeated groups) keep the
    // fallback out; the phrase's words occur only inside the phrase.
    QStringList filler;
    for (const char *w : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet"})
        filler << Repeated(w, 2);
    const QString text = "red fox jumps " + filler.join(u' ') + " red fox jumps";

    const QStringList entries = Entries(GenerateTagCloud(text));
    EXPECT_TRUE(entries.contains("red fox jumps (2):medium"));
    EXPECT_TRUE(entries.contains("alpha (2):medium"));
    EXPECT_EQ(entries.size(), 11);
    for (const char *part : {"red (", "fox (", "jumps (", "red fox (", "fox jumps ("})
        EXPECT_FALSE(std::any_of(entries.begin(), entries.end(), [&](const QString &e) { return e.startsWith(part); }))
            << part;
}

TEST(WordCloudFallback, FewEntriesAddEveryRemainingWordWithWeightOne)
{
    // "garden" repeats, the rest occurs once: under ten entries, so every
    // remaining word joins with weight 1.
    const QString cloud = GenerateTagCloud(u"Garden tools for the garden, and a shovel");
    const QStringList entries = Entries(cloud);
    EXPECT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries.contains("garden (2):largest"));
    EXPECT_TRUE(entries.contains("tools (1):smallest"));
    EXPECT_TRUE(entries.contains("shovel (1):smallest"));

    // Nothing repeats: every word once, all medium.
    EXPECT_EQ(Entries(GenerateTagCloud(u"Quick brown foxes")),
              (QStringList{"quick (1):medium", "foxes (1):medium", "brown (1):medium"}));
}

TEST(WordCloudFallback, TenRepeatedEntriesKeepSingleWordsOut)
{
    QStringList parts;
    for (const char *w : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet"})
        parts << Repeated(w, 3);
    parts << "lonely";
    const QStringList entries = Entries(GenerateTagCloud(parts.join(u' ')));
    EXPECT_EQ(entries.size(), 10);
    EXPECT_FALSE(entries.contains("lonely (1):medium"));
}

TEST(WordCloudAssembly, EmptyOrStopWordsOnlyGivesFiveSpaces)
{
    for (const QString &text : {QString(), QStringLiteral("The 123 a I x of THE"), QStringLiteral("!!! ...")})
        EXPECT_EQ(GenerateTagCloud(text), QStringLiteral("     ")) << text.toStdString();
}

TEST(WordCloudAssembly, SizeClassesAndHalvesPlaceTheLargestInTheMiddle)
{
    // Weights 2..7: factors 0, .2, .4, .6, .8, 1 give smallest, small, medium,
    // large, largest, largest.
    const QString text = Repeated("alpha", 2) + ' ' + Repeated("bravo", 3) + ' ' + Repeated("charlie", 4) + ' ' +
                         Repeated("delta", 5) + ' ' + Repeated("echo", 6) + ' ' + Repeated("foxtrot", 7);
    const QString expected = Snippet("smallest", "alpha", 2) + ' ' + Snippet("small", "bravo", 3) + ' ' +
                             Snippet("medium", "charlie", 4) + ' ' + Snippet("large", "delta", 5) + ' ' +
                             Snippet("largest", "echo", 6) + ' ' + Snippet("largest", "foxtrot", 7);
    EXPECT_EQ(GenerateTagCloud(text), expected);
}

TEST(WordCloudAssembly, EntriesOfOneClassAlternateBetweenHalves)
{
    // Four equal weights: all medium, first/second/first/second.
    const QString text = Repeated("alpha", 2) + ' ' + Repeated("bravo", 2) + ' ' + Repeated("charlie", 2) + ' ' +
                         Repeated("delta", 2);
    const QString expected = QStringLiteral("  ") + Snippet("medium", "alpha", 2) + Snippet("medium", "charlie", 2) +
                             QStringLiteral("   ") + Snippet("medium", "bravo", 2) + Snippet("medium", "delta", 2);
    EXPECT_EQ(GenerateTagCloud(text), expected);
}

} // namespace
