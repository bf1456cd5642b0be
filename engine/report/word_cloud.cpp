/*
 * Builds an HTML keyword cloud from plain text. The text is split into words of letters, digits
 * and apostrophes; short, all-digit and English stop words are dropped, and the rest are interned
 * as lower-case ids in a TWordVocabulary. Every run of 1 to 4 consecutive ids is counted, in one
 * TWordCountMap per length. CombineWordGroups keeps groups seen at least twice, longest first, and
 * subtracts each kept count from the shorter runs inside it. The survivors get one of five size
 * classes by weight and are laid out with the largest in the middle.
 */
#include "engine/report/word_cloud.h"

#include <QChar>
#include <QSet>

#include <algorithm>

// Split with ExtractTextWords, the same splitter as page text, so "aren't" stays one word because
// the apostrophe is a word character. The single-letter entries are also caught by the length rule
// in IsRemovedWord.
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

// ---- Vocabulary and groups ----

std::uint32_t TWordVocabulary::Intern(const QString &lowerCaseWord)
{
    // A known word returns its id. A new word gets the next id, which equals its position in
    // FWords, so ids are dense from 0 in first-seen order.
    const auto it = FIds.constFind(lowerCaseWord);
    if (it != FIds.constEnd())
        return *it;
    const auto id = std::uint32_t(FWords.size());
    FWords.append(lowerCaseWord);
    FIds.insert(lowerCaseWord, id);
    return id;
}

// A group holds up to four ids padded with NoWord, and its length is the count before the first
// NoWord. For example, {7, 3, NoWord, NoWord} has length 2.
int GroupLength(const TWordGroup &group)
{
    int length = 0;
    while (length < 4 && group[size_t(length)] != NoWord)
        ++length;
    return length;
}

QString GroupText(const TWordVocabulary &vocabulary, const TWordGroup &group)
{
    QString text;
    for (int i = 0; i < GroupLength(group); ++i) {
        if (i > 0)
            text += u' ';
        text += vocabulary.Word(group[size_t(i)]);
    }
    return text;
}

TWordGroup MakeGroup(const std::uint32_t *ids, int length)
{
    // Unused slots stay NoWord, which keeps groups of different lengths unequal and GroupLength
    // correct. length must be 0 to 4.
    TWordGroup group{NoWord, NoWord, NoWord, NoWord};
    for (int i = 0; i < length; ++i)
        group[size_t(i)] = ids[i];
    return group;
}

// ---- TWordCountMap ----

namespace {

std::size_t HashGroup(const TWordGroup &group)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    // All four slots are mixed in, padding included, so groups that differ only in length still
    // hash differently.
    for (std::uint32_t id : group) {
        h ^= id;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return std::size_t(h);
}

} // namespace

qsizetype TWordCountMap::Locate(const TWordGroup &group) const
{
    // Linear probing over a power-of-two table. Returns the slot holding the group, or the first
    // empty slot, and -1 only when no table is allocated. The loop ends because Add keeps the
    // table at most half full, so an empty slot always exists.
    if (FTable.empty())
        return -1;
    const std::size_t mask = FTable.size() - 1;
    for (std::size_t place = HashGroup(group) & mask;; place = (place + 1) & mask) {
        const std::int32_t index = FTable[place];
        if (index < 0)
            return qsizetype(place);
        if (FEntries[size_t(index)].Group == group)
            return qsizetype(place);
    }
}

void TWordCountMap::Reserve(qsizetype count)
{
    // The capacity is the smallest power of two that is at least 64 and at least twice count;
    // count 100 gives 256. The table only grows.
    std::size_t capacity = 64;
    while (capacity < std::size_t(count) * 2)
        capacity *= 2;
    if (capacity > FTable.size())
        Rebuild(capacity);
    FEntries.reserve(size_t(count));
}

void TWordCountMap::Rebuild(std::size_t capacity)
{
    // FTable maps slots to indexes into FEntries. Every entry is reinserted, removed ones
    // included, so they keep their slots.
    FTable.assign(capacity, -1);
    const std::size_t mask = capacity - 1;
    for (std::size_t index = 0; index < FEntries.size(); ++index) {
        std::size_t place = HashGroup(FEntries[index].Group) & mask;
        while (FTable[place] >= 0)
            place = (place + 1) & mask;
        FTable[place] = std::int32_t(index);
    }
}

void TWordCountMap::Add(const TWordGroup &group, int delta)
{
    // Keep the table at most half full.
    if ((FEntries.size() + 1) * 2 > FTable.size())
        Rebuild(FTable.empty() ? 64 : FTable.size() * 2);
    const qsizetype place = Locate(group);
    std::int32_t &index = FTable[size_t(place)];
    if (index >= 0) {
        TEntry &entry = FEntries[size_t(index)];
        if (!entry.Present) { // a removed entry comes back with the new count
            entry.Present = true;
            entry.Count = 0;
            ++FPresent;
        }
        entry.Count += delta;
        return;
    }
    // index is a reference into FTable, so this writes the new entry's position into the empty
    // slot Locate found.
    index = std::int32_t(FEntries.size());
    FEntries.push_back(TEntry{group, delta, true});
    ++FPresent;
}

// Returns a pointer to the live count for in-place edits, or null for an absent or removed group.
// A later Add that appends an entry can invalidate the pointer.
int *TWordCountMap::Find(const TWordGroup &group)
{
    const qsizetype place = Locate(group);
    if (place < 0 || FTable[size_t(place)] < 0)
        return nullptr;
    TEntry &entry = FEntries[size_t(FTable[size_t(place)])];
    return entry.Present ? &entry.Count : nullptr;
}

const int *TWordCountMap::Find(const TWordGroup &group) const
{
    return const_cast<TWordCountMap *>(this)->Find(group);
}

// Removal only flags the entry and zeroes its count. The slot stays occupied, so other groups'
// probe chains stay unbroken, and a later Add brings the entry back.
void TWordCountMap::Remove(const TWordGroup &group)
{
    const qsizetype place = Locate(group);
    if (place < 0 || FTable[size_t(place)] < 0)
        return;
    TEntry &entry = FEntries[size_t(FTable[size_t(place)])];
    if (entry.Present) {
        entry.Present = false;
        entry.Count = 0;
        --FPresent;
    }
}

void TWordCountMap::Clear()
{
    // Both arrays are dropped, so the next Add rebuilds the table at 64 slots.
    FEntries.clear();
    FTable.clear();
    FPresent = 0;
}

// ---- Words ----

namespace {

// Letters and digits by their Unicode category, whole surrogate pairs
// included, plus the apostrophe. Returns how many code units the character
// at `i` takes when it belongs to a word, else 0.
qsizetype WordCharLength(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c == u'\'')
        return 1;
    // A high surrogate followed by a low one is judged as one code point. A lone surrogate falls
    // through to the QChar test and returns 0.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
        return (QChar::isLetter(code) || QChar::isDigit(code)) ? 2 : 0;
    }
    return (c.isLetter() || c.isDigit()) ? 1 : 0;
}

const QSet<QString> &StopWordSet()
{
    // Built on first use from ENG_STOPWORDS with the page-text splitter, so entries are cut the
    // same way page words are.
    static const QSet<QString> set = [] {
        QStringList words;
        ExtractTextWords(QString::fromLatin1(ENG_STOPWORDS), words);
        return QSet<QString>(words.cbegin(), words.cend());
    }();
    return set;
}

// True when the run of `length` words from `ids` names one word twice.
bool RunRepeatsAWord(const std::uint32_t *ids, int length)
{
    // A pairwise check over at most four ids. Runs such as "very very" are never counted as
    // groups.
    for (int a = 0; a < length; ++a)
        for (int b = a + 1; b < length; ++b)
            if (ids[a] == ids[b])
                return true;
    return false;
}

} // namespace

namespace {

// Calls fn(word) for every word of `text`, as a view into it.
template <typename Fn> void ForEachTextWord(QStringView text, Fn &&fn)
{
    // start is -1 outside a word. A word ends at the first non-word character; a word running to
    // the end of the text is emitted after the loop.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype step = WordCharLength(text, i);
        if (step > 0) {
            if (start < 0)
                start = i;
            i += step;
            continue;
        }
        if (start >= 0) {
            fn(text.mid(start, i - start));
            start = -1;
        }
        // Non-word positions advance one code unit at a time; a non-letter surrogate pair is
        // stepped as two non-word units.
        ++i;
    }
    if (start >= 0)
        fn(text.mid(start));
}

// Spellings of words seen in one text, each with its verdict: the id of its
// lower-case form, or NoWord when the word is left out. Views point into the
// text, which outlives the table.
class TSpellingTable
{
public:
    // The remembered value, or null; `hash` from Hash().
    const std::uint32_t *Find(QStringView word, std::uint32_t hash) const
    {
        const Slot &slot = FSlots[Place(word, hash)];
        return slot.Data ? &slot.Value : nullptr;
    }
    void Insert(QStringView word, std::uint32_t hash, std::uint32_t value)
    {
        // The table grows at half full, so Place always finds a free slot. It starts at 4096
        // slots, which gives Place a valid power-of-two mask before any Insert.
        if ((FUsed + 1) * 2 > FSlots.size())
            Rebuild(FSlots.empty() ? 4096 : FSlots.size() * 2);
        // Only the view's pointer and size are stored, not a copy. The text must outlive the
        // table, which holds inside GenerateTagCloud.
        FSlots[Place(word, hash)] = Slot{word.data(), word.size(), hash, value};
        ++FUsed;
    }
    static std::uint32_t Hash(QStringView word)
    {
        // FNV-1a over the UTF-16 code units.
        std::uint32_t h = 2166136261u;
        for (QChar c : word)
            h = (h ^ c.unicode()) * 16777619u;
        return h;
    }

private:
    struct Slot {
        const QChar *Data = nullptr;
        qsizetype Size = 0;
        std::uint32_t Hash = 0;
        std::uint32_t Value = 0;
    };
    std::size_t Place(QStringView word, std::uint32_t hash) const
    {
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
            const Slot &slot = FSlots[place];
            // The cached hash is compared before the contents. Comparison is exact, so "Word" and
            // "word" take separate slots even though both map to the same id.
            if (!slot.Data || (slot.Hash == hash && QStringView(slot.Data, slot.Size) == word))
                return place;
        }
    }
    void Rebuild(std::size_t capacity)
    {
        std::vector<Slot> old = std::move(FSlots);
        FSlots.assign(capacity, Slot{});
        for (const Slot &slot : old)
            if (slot.Data)
                FSlots[Place(QStringView(slot.Data, slot.Size), slot.Hash)] = slot;
    }

    std::vector<Slot> FSlots = std::vector<Slot>(4096);
    std::size_t FUsed = 0;
};

bool IsRemovedWord(QStringView word, const QString &lowerCase)
{
    // A word is removed if it is shorter than two code units, all digits, or a stop word once
    // lower-cased. "I", "123" and "The" are all removed.
    return word.size() < 2 || IsAllDigits(word) || StopWordSet().contains(lowerCase);
}

} // namespace

void ExtractTextWords(QStringView text, QStringList &words)
{
    ForEachTextWord(text, [&words](QStringView word) { words.append(word.toString()); });
}

bool IsAllDigits(QStringView word)
{
    // An empty word does not count as all digits.
    if (word.isEmpty())
        return false;
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

void RemoveStopwords(QStringList &words)
{
    // Applies the same removal rule the cloud uses to an already split list.
    words.removeIf([](const QString &word) { return IsRemovedWord(word, word.toLower()); });
}

TWordIdList InternLowerCaseWords(const QStringList &words, TWordVocabulary &vocabulary)
{
    TWordIdList ids;
    ids.reserve(size_t(words.size()));
    for (const QString &word : words)
        ids.push_back(vocabulary.Intern(word.toLower()));
    return ids;
}

void ExtractWordGroups(const TWordIdList &words, TWordCountMap &WordCounts, int PairLength)
{
    // Counts every overlapping run of PairLength ids. With ids a b c d and length 2, the runs are
    // ab, bc and cd. A length outside 1 to 4, or a list shorter than PairLength, adds nothing. The
    // reservation allows one new group per word.
    if (PairLength < 1 || PairLength > 4 || words.size() < size_t(PairLength))
        return;
    WordCounts.Reserve(WordCounts.Size() + qsizetype(words.size()));
    for (size_t start = 0; start + size_t(PairLength) <= words.size(); ++start) {
        const std::uint32_t *run = words.data() + start;
        if (!RunRepeatsAWord(run, PairLength))
            WordCounts.Add(MakeGroup(run, PairLength), 1);
    }
}

// Lengths are processed from 4 down to 1. Groups counted fewer than twice are dropped. A kept
// group's count is subtracted from each shorter run inside it, and a run already below 2 is
// removed instead. Example: "red apple" counted 3 and "apple" counted 5 keeps "red apple" at 3 and
// leaves "apple" at 2, which is still kept; had "apple" been counted 3, it would fall to 0 and be
// skipped.
void CombineWordGroups(TWordCountMap &AllWordCounts, TWordCountArray &WordCounts)
{
    AllWordCounts.Clear();
    for (int length = 4; length >= 1; --length) {
        const TWordCountMap &groups = WordCounts[size_t(length - 1)];
        // Only shorter maps change below, so walking this one by slot is safe.
        for (qsizetype slot = 0; slot < groups.SlotCount(); ++slot) {
            const TWordCountMap::TEntry &entry = groups.EntryAt(slot);
            if (!entry.Present || entry.Count < 2)
                continue;
            const int count = entry.Count;
            const TWordGroup group = entry.Group;
            AllWordCounts.Add(group, count);
            for (int shorter = length - 1; shorter >= 1; --shorter) {
                TWordCountMap &subGroups = WordCounts[size_t(shorter - 1)];
                for (int start = 0; start + shorter <= length; ++start) {
                    const std::uint32_t *run = group.data() + start;
                    // Runs with a repeated word were never counted, so there is nothing to
                    // subtract from.
                    if (RunRepeatsAWord(run, shorter))
                        continue;
                    const TWordGroup sub = MakeGroup(run, shorter);
                    int *subCount = subGroups.Find(sub);
                    if (!subCount)
                        continue;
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

const char16_t *const kSizeClassNames[5] = {u"smallest", u"small", u"medium", u"large", u"largest"};

int SizeClass(int weight, int minimum, int maximum)
{
    // The weight span is cut into five equal bands. With minimum 2, maximum 12 and weight 7, the
    // factor is 0.5, giving class 2. Equal minimum and maximum give the middle class.
    if (minimum >= maximum)
        return 2;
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

// The group goes into both the title attribute and the span as is. Groups hold only letters,
// digits and apostrophes, joined by spaces.
void AppendSnippet(QString &out, const QString &group, int weight, int sizeClass)
{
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

// Each size class fills its two halves in turn, so the class sits evenly on both sides of the
// larger ones.
struct TWordGroupHalves {
    QString First, Second;
    int FirstCount = 0, SecondCount = 0;
};

} // namespace

QString GenerateTagCloud(QStringView Text)
{
    // Words, stop words and lower-case ids in one pass. A text repeats its
    // words, so each spelling is lower-cased and judged once and remembered.
    TWordVocabulary vocabulary;
    TWordIdList ids;
    // One word per eight characters is only a starting reservation.
    ids.reserve(size_t(Text.size() / 8));
    TSpellingTable spellings;
    ForEachTextWord(Text, [&](QStringView word) {
        const std::uint32_t hash = TSpellingTable::Hash(word);
        std::uint32_t id;
        // A cached verdict, where NoWord means removed. Repeated spellings skip the lower-casing
        // and the stop-word lookup.
        if (const std::uint32_t *known = spellings.Find(word, hash)) {
            id = *known;
        } else {
            const QString lowerCase = word.toString().toLower();
            id = IsRemovedWord(word, lowerCase) ? NoWord : vocabulary.Intern(lowerCase);
            spellings.Insert(word, hash, id);
        }
        if (id != NoWord)
            ids.push_back(id);
    });

    TWordCountArray wordCounts;
    for (int length = 1; length <= 4; ++length)
        ExtractWordGroups(ids, wordCounts[size_t(length - 1)], length);

    TWordCountMap allWordCounts;
    CombineWordGroups(allWordCounts, wordCounts);

    // Too few repeated groups: let every remaining single word show.
    if (allWordCounts.Size() < 10) {
        // When fewer than 10 groups survive, each word still listed in the one-word map is added
        // with weight 1, unless it is already present.
        wordCounts[0].ForEach([&allWordCounts](const TWordGroup &word, int) {
            if (!allWordCounts.Contains(word))
                allWordCounts.Add(word, 1);
        });
    }

    // The minimum and maximum weights are seeded from the first entry; with an empty map both stay
    // 0.
    int maximum = 0;
    int minimum = 0;
    bool first = true;
    allWordCounts.ForEach([&](const TWordGroup &, int weight) {
        maximum = first ? weight : std::max(maximum, weight);
        minimum = first ? weight : std::min(minimum, weight);
        first = false;
    });

    std::array<TWordGroupHalves, 5> WordGroups;
    allWordCounts.ForEach([&](const TWordGroup &entry, int weight) {
        const QString group = GroupText(vocabulary, entry);
        const int sizeClass = SizeClass(weight, minimum, maximum);
        TWordGroupHalves &halves = WordGroups[size_t(sizeClass)];
        // Entries alternate between the halves, starting with First, so First is never more than
        // one ahead.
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
    // The cloud is built outward from class 4. Each smaller class puts its First half before the
    // cloud so far and its Second half after it, so the largest groups end up in the middle.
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
