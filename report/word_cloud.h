#pragma once
// The keyword cloud: the words and phrases of up to four words that a page's
// body text repeats, as HTML spans sized by frequency, the most frequent in
// the middle. GenerateTagCloud runs every step; the steps are public so that
// each can be checked on its own.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

// A map from a group text (lower-case words joined by single spaces) to a
// count. Iteration follows the order in which entries were first added, so a
// cloud comes out the same on every run.
class TWordCountMap
{
public:
    struct TEntry {
        QString Text;
        int Count = 0;
        bool Present = true;
    };

    // Adds `delta` to the entry's count, creating the entry at the end.
    void Add(const QString &text, int delta);
    // The entry's count, or null when there is none.
    int *Find(const QString &text);
    const int *Find(const QString &text) const;
    void Remove(const QString &text);
    bool Contains(const QString &text) const { return Find(text) != nullptr; }
    void Clear();
    qsizetype Size() const { return FIndex.size(); }
    bool IsEmpty() const { return FIndex.isEmpty(); }

    // Visits the present entries in order: fn(text, count).
    template <typename Fn> void ForEach(Fn &&fn) const
    {
        for (const TEntry &entry : FEntries)
            if (entry.Present)
                fn(entry.Text, entry.Count);
    }
    // Number of entry slots, removed ones included; with EntryAt for loops
    // that change counts while they walk the map.
    qsizetype SlotCount() const { return qsizetype(FEntries.size()); }
    const TEntry &EntryAt(qsizetype slot) const { return FEntries[size_t(slot)]; }

private:
    std::vector<TEntry> FEntries;
    QHash<QString, qsizetype> FIndex;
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

// Counts every run of `PairLength` consecutive words (lower-cased, joined by
// single spaces) into `WordCounts`, skipping runs that repeat a word.
void ExtractWordGroups(const QStringList &words, TWordCountMap &WordCounts, int PairLength);

// Collects the groups that occur at least twice into `AllWordCounts`, longest
// groups first; a group absorbs the counts of the shorter groups inside it.
void CombineWordGroups(TWordCountMap &AllWordCounts, TWordCountArray &WordCounts);

// The cloud HTML of `Text`.
QString GenerateTagCloud(QStringView Text);
