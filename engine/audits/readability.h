#pragma once
// How easily the page's body text reads: Flesch reading ease for English,
// Amstad's German adaptation for German, sentence and paragraph lengths and
// the longest stretch without a subheading.
#include "engine/audits/audit_input.h"
#include "engine/model/page_audits.h"

// The limits the verdict compares with; the text fails when two or more
// measures are out of range.
struct TReadabilityLimits {
    static constexpr double LowestReadingEase = 60;       // below: hard to read
    static constexpr double LongestAverageSentence = 20;  // words
    static constexpr int LongSentenceWords = 20;          // a sentence over this is long
    static constexpr double HighestLongSentenceShare = 25; // percent
    static constexpr int LongParagraphWords = 150;        // a paragraph over this is long
    static constexpr double HighestLongParagraphShare = 0; // percent
    static constexpr int LongestStretch = 300;            // words without a subheading
    static constexpr int FewestWords = 50;                // below: too little text to grade
};

TReadability Measure_Readability(const TAuditSnapshot &snapshot);

// The language the text is graded in: "en", "de" or another code from
// <html lang>; without one a guess from common words ("en", "de" or empty).
QString Readability_Language(const QString &htmlLang, const QList<TTextBlock> &blocks);

// Syllables of one word, by vowel groups (English drops a silent final "e").
int Count_Syllables(QStringView word, bool german);
