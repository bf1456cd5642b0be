#pragma once
// The keyword cloud: the words and phrases of up to four words that a page's
// body text repeats, as HTML spans sized by frequency, the most frequent in
// the middle. GenerateTagCloud runs every step; the steps are public so that
// each can be checked on its own.
//
// Groups are counted as tuples of word ids rather than as joined strings: a
// 1 MB body has a few hundred thousand groups of each length, and hashing
// four integers is far cheaper than building and hashing their text.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

// Lower-case words, each stored once and named by its index.
class TWordVocabulary
{
public:
    // The id of `lowerCaseWord`, adding it when it is new.
    std::uint32_t Intern(const QString &lowerCaseWord);
    const QString &Word(std::uint32_t id) const { return FWords[id]; }
    qsizetype Size() const { return FWords.size(); }

private:
    QStringList FWords;
    QHash<QString, std::uint32_t> FIds;
};

using TWordIdList = std::vector<std::uint32_t>;

// A group of one to four words; unused places hold NoWord, so groups of
// different lengths never compare equal.
inline constexpr std::uint32_t NoWord = 0xFFFFFFFFu;
using TWordGroup = std::array<std::uint32_t, 4>;

// Number of words in a group.
int GroupLength(const TWordGroup &group);
// The group's text: its words joined by single spaces.
QString GroupText(const TWordVocabulary &vocabulary, const TWordGroup &group);
// The group of `length` words of `ids` from `start`.
TWordGroup MakeGroup(const std::uint32_t *ids, int length);

// A map from a word group to a count. Iteration follows the order in which
// entries were first added, so a cloud comes out the same on every run.
class TWordCountMap
{
public:
    struct TEntry {
        TWordGroup Group;
        int Count = 0;
        bool Present = true;
    };

    // Adds `delta` to the entry's count, creating the entry at the end.
    void Add(const TWordGroup &group, int delta);
    // The entry's count, or null when there is none.
    int *Find(const TWordGroup &group);
    const int *Find(const TWordGroup &group) const;
    void Remove(const TWordGroup &group);
    bool Contains(const TWordGroup &group) const { return Find(group) != nullptr; }
    void Clear();
    // Makes room for `count` entries without growing on the way.
    void Reserve(qsizetype count);
    qsizetype Size() const { return FPresent; }
    bool IsEmpty() const { return FPresent == 0; }

    // Visits the present entries in order: fn(group, count).
    template <typename Fn> void ForEach(Fn &&fn) const
    {
        for (const TEntry &entry : FEntries)
            if (entry.Present)
                fn(entry.Group, entry.Count);
    }
    // Number of entry slots, removed ones included; with EntryAt for loops
    // that change other maps while they walk this one.
    qsizetype SlotCount() const { return qsizetype(FEntries.size()); }
    const TEntry &EntryAt(qsizetype slot) const { return FEntries[size_t(slot)]; }

private:
    // Open addressing over entry indexes; -1 marks a free place.
    qsizetype Locate(const TWordGroup &group) const;
    void Rebuild(std::size_t capacity);

    std::vector<TEntry> FEntries;
    std::vector<std::int32_t> FTable;
    qsizetype FPresent = 0;
};

// Group counts for group lengths 1 to 4 (index 0 holds single words).
using TWordCountArray = std::array<TWordCountMap, 4>;

// The fixed English stop-word list, words separated by single spaces.
extern const char *const ENG_STOPWORDS;

// Appends the words of `text` in order: maximal runs of letters, digits and
// the apostrophe. Letter case is kept.
void ExtractTextWords(QStringView text, QStringList &words);

// True when every character is a decimal digit (false for the empty word).
bool IsAllDigits(QStringView word);

// Removes words shorter than two characters, numbers and stop words
// (compared without regard to letter case).
void RemoveStopwords(QStringList &words);

// The ids of the words' lower-case forms, in order.
TWordIdList InternLowerCaseWords(const QStringList &words, TWordVocabulary &vocabulary);

// Counts every run of `PairLength` consecutive words into `WordCounts`,
// skipping runs that repeat a word.
void ExtractWordGroups(const TWordIdList &words, TWordCountMap &WordCounts, int PairLength);

// Collects the groups that occur at least twice into `AllWordCounts`, longest
// groups first; a group absorbs the counts of the shorter groups inside it.
void CombineWordGroups(TWordCountMap &AllWordCounts, TWordCountArray &WordCounts);

// The cloud HTML of `Text`.
QString GenerateTagCloud(QStringView Text);
