#pragma once
// What the site-wide checks keep of a page's visible text, computed once when
// the page is read so that the text itself need not be kept: its word count,
// a fingerprint for exact duplicates and a signature for near duplicates.
#include <QByteArray>
#include <QStringView>
#include <QtGlobal>

struct TVisibleTextPrint {
    qint32 Words = 0;        // as analyses count words
    quint64 Fingerprint = 0; // of the text with blanks collapsed; 0 for a text without words
    // The word 3-shingles (words in lower case) as a one-permutation MinHash
    // of Signature_Bins one-byte bins, followed, for a text of at most
    // Signature_Exact_Limit distinct shingles, by their sorted 32-bit hashes
    // so that small texts compare exactly. Empty below 3 words.
    QByteArray Signature;
};

inline constexpr int Signature_Bins = 512;
inline constexpr int Signature_Exact_Limit = 160;

TVisibleTextPrint Visible_Text_Print(QStringView visibleText);

// The word 3-shingle Jaccard similarity of two texts from their signatures:
// exact when both carry their shingles, else estimated from the bins. 0 when
// either is empty.
double Signature_Similarity(const QByteArray &a, const QByteArray &b);
