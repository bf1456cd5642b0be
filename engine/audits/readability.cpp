/*
 * Grades the page's body text. The text blocks, or the rendered body's lines when there are no
 * paragraphs, are split into words and sentences, and syllables are counted by vowel groups. The
 * totals give the average sentence length, the shares of long sentences and long paragraphs, the
 * longest run of words between subheadings, and a Flesch score for English or German. The language
 * comes from <html lang>, else from counting common English and German words. Each measure outside
 * TReadabilityLimits adds a detail, and two or more details fail the text.
 */
#include "engine/audits/readability.h"

#include <QSet>

#include <cmath>

namespace {

// Lower case for ASCII and Latin-1 letters; anything else as it is.
inline char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= u'A' && u <= u'Z') ? char16_t(u | 0x20) : u;
    // Latin-1 capitals 0xC0–0xDE map to their small forms by adding 0x20. 0xD7, the multiplication
    // sign, has no small form and is skipped.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return char16_t(u + 0x20);
    return u;
}

// y counts as a vowel in both languages, but ä, ö and ü only in German; "Müller" has two vowel
// groups in German and one otherwise.
inline bool isVowel(QChar c, bool german)
{
    switch (folded(c)) {
    case u'a': case u'e': case u'i': case u'o': case u'u': case u'y':
        return true;
    case u'\u00e4': case u'\u00f6': case u'\u00fc':
        return german;
    default:
        return false;
    }
}

inline bool isAsciiLetter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Letters and digits, with a short way for ASCII (most of any page).
inline bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return isAsciiLetter(u) || (u >= u'0' && u <= u'9');
    // Outside ASCII, any Unicode letter or number counts, so accented and non-Latin words are
    // words too.
    return c.isLetterOrNumber();
}

inline bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 ? isAsciiLetter(u) : c.isLetter();
}

// Sentence ends: ".", "!", "?", "…" followed by a blank or the end.
bool endsSentence(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c != u'.' && c != u'!' && c != u'?' && c != QChar(0x2026))
        return false;
    // The mark must end the text or be followed by whitespace, a straight quote or a closing curly
    // quote. So "3.5" and "example.com" end no sentence.
    return i + 1 == text.size() || text[i + 1].isSpace() || text[i + 1] == u'"' || text[i + 1] == QChar(0x201D);
}

struct TTextCounts {
    int Words = 0;
    int Syllables = 0;
    // One entry per sentence that had at least one word; the list's size is the sentence count.
    QList<int> SentenceWords; // words of each sentence
};

// Counts one paragraph (a newline inside it also ends a sentence).
void countParagraph(QStringView text, bool german, TTextCounts &counts, int &paragraphWords)
{
    int sentence = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // A sentence with no words, such as "..." or a blank line, is not recorded.
    auto closeSentence = [&] {
        if (sentence > 0)
            counts.SentenceWords.append(sentence);
        sentence = 0;
    };
    while (i < n) {
        if (isWordChar(text[i])) {
            const qsizetype start = i;
            // Words go on across inner apostrophes and hyphens ("don't", "e-mail").
            while (i < n && (isWordChar(text[i])
                             || ((text[i] == u'\'' || text[i] == u'-' || text[i] == QChar(0x2019)) && i + 1 < n
                                 && isWordChar(text[i + 1]))))
                ++i;
            ++sentence;
            ++paragraphWords;
            ++counts.Words;
            counts.Syllables += Count_Syllables(text.mid(start, i - start), german);
            continue;
        }
        // A newline also ends a sentence, so list lines without punctuation count as separate
        // sentences.
        if (text[i] == u'\n' || endsSentence(text, i))
            closeSentence();
        ++i;
    }
    // The paragraph's last sentence is closed even without a final mark.
    closeSentence();
}

// Counts runs of word characters; here it serves only to tell whether a heading has any words.
int wordsIn(QStringView text)
{
    int words = 0;
    bool inWord = false;
    for (QChar c : text) {
        const bool word = isWordChar(c);
        if (word && !inWord)
            ++words;
        inWord = word;
    }
    return words;
}

double rounded(double value)
{
    // Keeps one decimal: 12.345 gives 12.3.
    return std::round(value * 10) / 10;
}

} // namespace

int Count_Syllables(QStringView word, bool german)
{
    // Counts runs of vowels among letters only, skipping digits and marks; "beautiful" gives the
    // groups eau, i and u, so 3.
    int groups = 0;
    bool inVowels = false;
    int letters = 0;
    for (QChar c : word) {
        if (!isLetter(c))
            continue;
        ++letters;
        const bool vowel = isVowel(c, german);
        if (vowel && !inVowels)
            ++groups;
        inVowels = vowel;
    }
    if (letters == 0)
        return 1; // a number reads as one word of one syllable
    // Silent final e in English: one group is dropped when the word ends in e after a consonant
    // other than l. "make" has the groups a and e, so 2 becomes 1. "table" keeps 2, and "free" has
    // a single group and is left alone.
    if (!german && groups > 1 && word.size() > 2) {
        const char16_t last = folded(word.back());
        const QChar before = word[word.size() - 2];
        if (last == u'e' && folded(before) != u'l' && !isVowel(before, false))
            --groups; // "make", but not "table"
    }
    // At least one syllable, so "nth", which has no vowel group, still counts 1.
    return std::max(groups, 1);
}

QString Readability_Language(const QString &htmlLang, const QList<TTextBlock> &blocks)
{
    // Only the primary subtag is kept: "de-AT" and "de_at" both give "de".
    const QString declared = htmlLang.trimmed().toLower().section(u'-', 0, 0).section(u'_', 0, 0);
    if (!declared.isEmpty())
        return declared;
    // Common function words, compared after the word is lower-cased.
    static const QSet<QString> english = {u"the"_qs, u"and"_qs, u"of"_qs, u"to"_qs, u"is"_qs, u"that"_qs,
                                          u"it"_qs, u"for"_qs, u"with"_qs, u"you"_qs, u"are"_qs, u"this"_qs,
                                          u"was"_qs, u"on"_qs};
    static const QSet<QString> german = {u"der"_qs, u"die"_qs, u"das"_qs, u"und"_qs, u"ist"_qs, u"nicht"_qs,
                                         u"ein"_qs, u"eine"_qs, u"zu"_qs, u"mit"_qs, u"sie"_qs, u"ich"_qs,
                                         u"den"_qs, u"von"_qs, u"auf"_qs, u"f\u00fcr"_qs, u"sich"_qs, u"auch"_qs};
    int en = 0, de = 0, seen = 0;
    for (const TTextBlock &block : blocks) {
        const QStringView text(block.Text);
        qsizetype i = 0;
        // Looks at no more than 3000 words across all blocks together.
        while (i < text.size() && seen < 3000) {
            if (!isWordChar(text[i])) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < text.size() && isWordChar(text[i]))
                ++i;
            const QString word = text.mid(start, i - start).toString().toLower();
            ++seen;
            en += english.contains(word);
            de += german.contains(word);
        }
        if (seen >= 3000)
            break;
    }
    // With no marker word at all the result is empty, and grading then uses the English formula.
    if (en == 0 && de == 0)
        return QString();
    // A tie goes to English.
    return de > en ? u"de"_qs : u"en"_qs;
}

TReadability Measure_Readability(const TAuditSnapshot &snapshot)
{
    QList<TTextBlock> blocks = snapshot.TextBlocks;
    bool paragraphs = false;
    // `paragraphs` becomes true as soon as any block is not a heading.
    for (const TTextBlock &block : blocks)
        paragraphs = paragraphs || !block.Heading;
    if (!paragraphs) // no block elements: the rendered body's lines are the paragraphs
        for (const QString &line : snapshot.BodyText.split(u'\n', Qt::SkipEmptyParts))
            blocks.append({false, line});

    TReadability readability;
    readability.Language = Readability_Language(snapshot.HtmlLang, blocks);
    const bool german = readability.Language == u"de";

    TTextCounts counts;
    int paragraphCount = 0, longParagraphs = 0, stretch = 0;
    for (const TTextBlock &block : blocks) {
        // Only a heading with words restarts the stretch; an empty heading does not. Headings add
        // no words or sentences to the counts.
        if (block.Heading) {
            if (wordsIn(block.Text) > 0)
                stretch = 0;
            continue;
        }
        int words = 0;
        countParagraph(block.Text, german, counts, words);
        if (words == 0)
            continue;
        ++paragraphCount;
        longParagraphs += words > TReadabilityLimits::LongParagraphWords;
        // The stretch sums paragraph words since the last heading with words. Paragraphs of 120
        // and 200 words, then a heading, then 90 give a longest stretch of 320.
        stretch += words;
        readability.LongestStretchWithoutHeading = std::max(readability.LongestStretchWithoutHeading, stretch);
    }
    // Below 50 words, the result holds only Language and the stretch; it has no details, and its
    // verdict stays as constructed.
    const qsizetype sentences = counts.SentenceWords.size();
    if (counts.Words < TReadabilityLimits::FewestWords || sentences == 0)
        return readability; // too little text to grade

    int longSentences = 0;
    for (int words : counts.SentenceWords)
        longSentences += words > TReadabilityLimits::LongSentenceWords;
    // Example: 100 words in 5 sentences with 150 syllables give 20 words per sentence and 1.5
    // syllables per word. English ease is then 206.835 − 20.3 − 126.9 = 59.6, which is below 60.
    const double wordsPerSentence = double(counts.Words) / double(sentences);
    const double syllablesPerWord = double(counts.Syllables) / double(counts.Words);
    readability.AverageSentenceWords = rounded(wordsPerSentence);
    readability.LongSentenceShare = rounded(100.0 * longSentences / double(sentences));
    // The share is guarded against a text without paragraphs.
    readability.LongParagraphShare = paragraphCount ? rounded(100.0 * longParagraphs / paragraphCount) : 0;
    // German uses 180 − 20 − 58.5 × 1.5 = 72.25, which rounds to 72.3 for the same text. Any other
    // declared language gets no reading ease, so the ease test below is skipped.
    if (readability.Language == u"en" || readability.Language.isEmpty())
        readability.FleschReadingEase = rounded(206.835 - 1.015 * wordsPerSentence - 84.6 * syllablesPerWord);
    else if (german)
        readability.FleschReadingEase = rounded(180 - wordsPerSentence - 58.5 * syllablesPerWord);

    using L = TReadabilityLimits;
    if (readability.FleschReadingEase && *readability.FleschReadingEase < L::LowestReadingEase)
        readability.Details << QStringLiteral("Reading ease %1 is below %2").arg(*readability.FleschReadingEase).arg(L::LowestReadingEase);
    if (readability.AverageSentenceWords > L::LongestAverageSentence)
        readability.Details << QStringLiteral("Sentences average %1 words (more than %2)")
                                   .arg(readability.AverageSentenceWords).arg(L::LongestAverageSentence);
    if (readability.LongSentenceShare > L::HighestLongSentenceShare)
        readability.Details << QStringLiteral("%1 % of the sentences have more than %2 words (more than %3 %)")
                                   .arg(readability.LongSentenceShare).arg(L::LongSentenceWords).arg(L::HighestLongSentenceShare);
    // HighestLongParagraphShare is 0, so a single paragraph over 150 words is enough for this
    // detail.
    if (readability.LongParagraphShare > L::HighestLongParagraphShare)
        readability.Details << QStringLiteral("%1 % of the paragraphs have more than %2 words")
                                   .arg(readability.LongParagraphShare).arg(L::LongParagraphWords);
    if (readability.LongestStretchWithoutHeading > L::LongestStretch)
        readability.Details << QStringLiteral("%1 words in a row without a subheading (more than %2)")
                                   .arg(readability.LongestStretchWithoutHeading).arg(L::LongestStretch);
    // Failing takes two or more details; a single measure out of range still passes.
    readability.Verdict = readability.Details.size() >= 2 ? TAuditVerdict::Fail : TAuditVerdict::Pass;
    return readability;
}
