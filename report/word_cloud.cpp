/*
 * Turns body text into cloud HTML through a fixed pipeline. Words are split out, short words,
 * numbers and stop words are dropped, and the rest are lower-cased; every run of one to four
 * consecutive words is then counted in its own TWordCountMap. CombineWordGroups moves the groups
 * seen at least twice into one map, longest first, taking each long group's count off the shorter
 * groups inside it. GenerateTagCloud places each kept group in one of five size classes by where
 * its count lies between the smallest and largest, then nests the classes with the largest
 * innermost. TWordCountMap pairs a vector of entries, in first-added order, with a hash from text
 * to vector slot.
 */
#include "report/word_cloud.h"

#include <QChar>
#include <QSet>

#include <algorithm>

// Split by ExtractTextWords just like page text, so contractions stay whole words; words are
// lower-cased before lookup, so every entry must be lower case.
const char *const ENG_STOPWORDS =
    "a about above after again against all am an and any are aren't as at be because been before being below "
    "between both but by can't cannot could couldn't did didn't do does doesn't doing don't down during each few "
    "for from further had hadn't has hasn't have haven't having he he'd he'll he's her here here's hers herself "
    "him himself his how how's i i'd i'll i'm i've if in into is isn't it it's its itself let's me more most "
    "mustn't my myself no nor not of off on once only or other ought our ours ourselves out over own same shan't "
    "she she'd she'll she's should shouldn't so some such than that that's the their theirs them themselves then "
    "there there's these they they'd they'll they're they've this those through to too under until up very was "
    "wasn't we we'd we'll we're we've were weren't what what's when when's where where's which while who who's "
    "whom why why's with won't would wouldn't you you'd you'll you're you've your yours yourself yourselves re ve "
    "t m ll s d";

// ---- TWordCountMap ----

void TWordCountMap::Add(const QString &text, int delta)
{
    // A known text only has its count changed and keeps its slot. A new text takes the next slot,
    // whose number is the vector size before the push. A removed text is gone from the hash, so
    // adding it again opens a fresh slot at the end.
    const auto it = FIndex.constFind(text);
    if (it != FIndex.constEnd()) {
        FEntries[size_t(*it)].Count += delta;
        return;
    }
    FIndex.insert(text, qsizetype(FEntries.size()));
    FEntries.push_back(TEntry{text, delta, true});
}

int *TWordCountMap::Find(const QString &text)
{
    const auto it = FIndex.constFind(text);
    // The pointer points into the vector, so it holds only until the next Add, which may
    // reallocate it.
    return it == FIndex.constEnd() ? nullptr : &FEntries[size_t(*it)].Count;
}

const int *TWordCountMap::Find(const QString &text) const
{
    const auto it = FIndex.constFind(text);
    return it == FIndex.constEnd() ? nullptr : &FEntries[size_t(*it)].Count;
}

void TWordCountMap::Remove(const QString &text)
{
    const auto it = FIndex.constFind(text);
    if (it == FIndex.constEnd())
        return;
    TEntry &entry = FEntries[size_t(*it)];
    // The slot stays in the vector, marked absent with a zero count, so the slot numbers the hash
    // holds for later entries stay right and slot-walking loops skip it. Only the hash entry goes,
    // so Size drops while SlotCount does not.
    entry.Present = false;
    entry.Count = 0;
    FIndex.erase(it);
}

void TWordCountMap::Clear()
{
    // Both are emptied together so that no hash entry is left pointing past the end of the vector.
    FEntries.clear();
    FIndex.clear();
}

// ---- Words ----

namespace {

// Letters and digits by their Unicode category, whole surrogate pairs
// included, plus the apostrophe. Returns how many code units the character
// at `i` takes when it belongs to a word, else 0.
qsizetype WordCharLength(QStringView text, qsizetype i)
{
    // The caller keeps i below the size.
    const QChar c = text[i];
    if (c == u'\'')
        return 1;
    // A high surrogate without a following low one falls through to the single-unit test below,
    // where a surrogate code unit is neither letter nor digit, so it ends the word.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
        return (QChar::isLetter(code) || QChar::isDigit(code)) ? 2 : 0;
    }
    return (c.isLetter() || c.isDigit()) ? 1 : 0;
}

const QSet<QString> &StopWordSet()
{
    // Built once, on the first call, with the same splitter as page text; C++ runs this first
    // initialisation only once even with several threads.
    static const QSet<QString> set = [] {
        QStringList words;
        ExtractTextWords(QString::fromLatin1(ENG_STOPWORDS), words);
        return QSet<QString>(words.cbegin(), words.cend());
    }();
    return set;
}

// True when the run of `length` words from `start` names one word twice.
bool RunRepeatsAWord(const QStringList &lowered, qsizetype start, int length)
{
    // Groups have at most four words, so this is at most six comparisons. The run "go", "go" with
    // length 2 returns true, so "go go" is never counted.
    for (int a = 0; a < length; ++a)
        for (int b = a + 1; b < length; ++b)
            if (lowered[start + a] == lowered[start + b])
                return true;
    return false;
}

void AppendRun(QString &out, const QStringList &words, qsizetype start, int length)
{
    // Replaces rather than appends: the buffer is emptied but keeps its capacity for the next
    // group. Words a, b, c with start 1 and length 2 give "b c".
    out.truncate(0);
    for (int i = 0; i < length; ++i) {
        if (i > 0)
            out += u' ';
        out += words[start + i];
    }
}

} // namespace

void ExtractTextWords(QStringView text, QStringList &words)
{
    // start is -1 while no word is open. For "it's 3.5x" the loop yields "it's", "3" and "5x",
    // since the full stop ends one word.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype step = WordCharLength(text, i);
        if (step > 0) {
            if (start < 0)
                start = i;
            // Steps over both halves of a surrogate pair at once.
            i += step;
            continue;
        }
        if (start >= 0) {
            words.append(text.mid(start, i - start).toString());
            start = -1;
        }
        ++i;
    }
    // A word running to the end of the text has no closing character, so it is appended here.
    // Entries already in words are kept.
    if (start >= 0)
        words.append(text.mid(start).toString());
}

bool IsAllDigits(QStringView word)
{
    if (word.isEmpty())
        return false;
    // QChar::isDigit tests the Unicode decimal-digit category, so digits of other scripts count
    // too.
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

void RemoveStopwords(QStringList &words)
{
    const QSet<QString> &stop = StopWordSet();
    words.removeIf([&stop](const QString &word) {
        // Length is counted in UTF-16 units. "I", "42" and "The" all go: the first is too short,
        // the second is all digits, and "the" is in the set.
        return word.size() < 2 || IsAllDigits(word) || stop.contains(word.toLower());
    });
}

void ExtractWordGroups(const QStringList &words, TWordCountMap &WordCounts, int PairLength)
{
    // Lengths below 1 are ignored, and a group longer than the word list can have no run. Counts
    // add to whatever WordCounts already holds, since it is not cleared.
    if (PairLength < 1 || words.size() < PairLength)
        return;
    QStringList lowered;
    lowered.reserve(words.size());
    for (const QString &word : words)
        lowered.append(word.toLower());

    QString group;
    // Five words with PairLength 2 give starts 0 to 3, which is four runs.
    for (qsizetype start = 0; start + PairLength <= lowered.size(); ++start) {
        if (RunRepeatsAWord(lowered, start, PairLength))
            continue;
        AppendRun(group, lowered, start, PairLength);
        WordCounts.Add(group, 1);
    }
}

void CombineWordGroups(TWordCountMap &AllWordCounts, TWordCountArray &WordCounts)
{
    // Longest groups come first, so a long group's count is taken off its sub-groups before those
    // are judged. Suppose "fast web server" is counted 3 times and "web server" 5 times: the
    // length-3 pass adds the long group with 3 and leaves "web server" at 2, which still qualifies
    // in the length-2 pass.
    AllWordCounts.Clear();
    QString sub;
    for (int length = 4; length >= 1; --length) {
        const TWordCountMap &groups = WordCounts[size_t(length - 1)];
        // Only shorter maps change below, so walking this one by slot is safe.
        for (qsizetype slot = 0; slot < groups.SlotCount(); ++slot) {
            const TWordCountMap::TEntry &entry = groups.EntryAt(slot);
            if (!entry.Present || entry.Count < 2)
                continue;
            const int count = entry.Count;
            AllWordCounts.Add(entry.Text, count);
            // Group texts are words joined by single spaces and words hold no spaces, so splitting
            // gives the words back.
            const QStringList parts = entry.Text.split(u' ');
            for (int shorter = length - 1; shorter >= 1; --shorter) {
                TWordCountMap &subGroups = WordCounts[size_t(shorter - 1)];
                for (qsizetype start = 0; start + shorter <= parts.size(); ++start) {
                    // Runs that repeat a word were never counted, so they are not looked up.
                    if (RunRepeatsAWord(parts, start, shorter))
                        continue;
                    AppendRun(sub, parts, start, shorter);
                    int *subCount = subGroups.Find(sub);
                    if (!subCount)
                        continue;
                    // A sub-group seen once is dropped outright; otherwise its count falls by the
                    // whole count of the longer group.
                    if (*subCount < 2)
                        subGroups.Remove(sub);
                    else
                        *subCount -= count;
                }
            }
        }
    }
}

// ---- Cloud ----

namespace {

// Indexed by SizeClass and written out as the span's CSS class.
const char16_t *const kSizeClassNames[5] = {u"smallest", u"small", u"medium", u"large", u"largest"};

int SizeClass(int weight, int minimum, int maximum)
{
    // Equal extremes would divide by zero, so every group is then medium.
    if (minimum >= maximum)
        return 2;
    // Five bands, each a fifth of the range wide. Weight 5 with minimum 2 and maximum 10 gives 3/8
    // = 0.375, which is class 1; the maximum itself gives 1.0, which is class 4.
    const double factor = double(weight - minimum) / double(maximum - minimum);
    if (factor < 0.2)
        return 0;
    if (factor < 0.4)
        return 1;
    if (factor < 0.6)
        return 2;
    if (factor < 0.8)
        return 3;
    return 4;
}

void AppendSnippet(QString &out, const QString &group, int weight, int sizeClass)
{
    // Writes one span whose class is the size name and whose title is the group with its count in
    // brackets, such as "web server (4)". The group is padded with non-breaking spaces, and a
    // plain space follows the span.
    out += u"<span class=\"";
    out += QStringView(kSizeClassNames[sizeClass]);
    out += u"\" title=\"";
    out += group;
    out += u" (";
    out += QString::number(weight);
    out += u")\">&nbsp;";
    out += group;
    out += u"&nbsp;</span> ";
}

// Each class fills two strings in turn: one goes before the inner classes and one after them.
struct TWordGroupHalves {
    QString First, Second;
    int FirstCount = 0, SecondCount = 0;
};

} // namespace

QString GenerateTagCloud(QStringView Text)
{
    QStringList words;
    ExtractTextWords(Text, words);
    RemoveStopwords(words);
    // Stop words were already matched regardless of case; lower-casing here makes "Web" and "web"
    // one group.
    for (QString &word : words)
        word = word.toLower();

    TWordCountArray wordCounts;
    // Map i counts groups of i+1 words.
    for (int length = 1; length <= 4; ++length)
        ExtractWordGroups(words, wordCounts[size_t(length - 1)], length);

    TWordCountMap allWordCounts;
    CombineWordGroups(allWordCounts, wordCounts);

    // Too few repeated groups: let every remaining single word show.
    if (allWordCounts.Size() < 10) {
        // Added words get weight 1 whatever their count, so they fall in the lowest class unless
        // all weights are equal.
        wordCounts[0].ForEach([&allWordCounts](const QString &word, int) {
            if (!allWordCounts.Contains(word))
                allWordCounts.Add(word, 1);
        });
    }

    int maximum = 0;
    int minimum = 0;
    bool first = true;
    // first lets the first weight seed both extremes. On an empty map both stay 0, and nothing
    // below visits any group.
    allWordCounts.ForEach([&](const QString &, int weight) {
        maximum = first ? weight : std::max(maximum, weight);
        minimum = first ? weight : std::min(minimum, weight);
        first = false;
    });

    std::array<TWordGroupHalves, 5> WordGroups;
    allWordCounts.ForEach([&](const QString &group, int weight) {
        const int sizeClass = SizeClass(weight, minimum, maximum);
        TWordGroupHalves &halves = WordGroups[size_t(sizeClass)];
        // Groups alternate between the halves: the first goes to First, the second to Second, the
        // third to First again, so the halves differ by at most one and keep insertion order.
        if (halves.FirstCount > halves.SecondCount) {
            AppendSnippet(halves.Second, group, weight, sizeClass);
            ++halves.SecondCount;
        } else {
            AppendSnippet(halves.First, group, weight, sizeClass);
            ++halves.FirstCount;
        }
    });

    // Largest in the middle, each smaller class wrapped around it.
    QString cloud;
    // Each pass wraps the cloud so far in the next smaller class. After class 4 the cloud is
    // First4, a space, Second4; class 3 makes it First3, a space, that, Second3. With no groups at
    // all the result is five spaces.
    for (int sizeClass = 4; sizeClass >= 0; --sizeClass) {
        const TWordGroupHalves &halves = WordGroups[size_t(sizeClass)];
        QString next;
        next.reserve(halves.First.size() + 1 + cloud.size() + halves.Second.size());
        next += halves.First;
        next += u' ';
        next += cloud;
        next += halves.Second;
        cloud = std::move(next);
    }
    return cloud;
}
