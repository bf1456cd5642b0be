// The print of a page's visible text: the same text however it is spaced,
// a different one for a different text, and a signature that compares.
#include "engine/crawl/visible_text_print.h"
#include "tests/engine/crawl/crawl_fixture.h"

#include <gtest/gtest.h>

TEST(VisibleTextPrint, FingerprintIgnoresBlanksOnly)
{
    const TVisibleTextPrint a = Visible_Text_Print(u"  One two,\n\tthree four  ");
    const TVisibleTextPrint b = Visible_Text_Print(u"One two, three four");
    EXPECT_EQ(a.Fingerprint, b.Fingerprint);
    EXPECT_EQ(a.Words, 4);
    EXPECT_NE(a.Fingerprint, Visible_Text_Print(u"One two three four").Fingerprint); // the comma is text
    EXPECT_NE(a.Fingerprint, Visible_Text_Print(u"one two, three four").Fingerprint);
    EXPECT_EQ(Visible_Text_Print(u" \n ").Fingerprint, 0u);
}

TEST(VisibleTextPrint, SignatureNeedsThreeWordsAndComparesShingles)
{
    EXPECT_TRUE(Visible_Text_Print(u"two words").Signature.isEmpty());
    const QByteArray one = Visible_Text_Print(u"Alpha beta gamma").Signature;
    EXPECT_FALSE(one.isEmpty());
    // Words in any letter case and punctuation between them: the same shingles.
    EXPECT_DOUBLE_EQ(Signature_Similarity(one, Visible_Text_Print(u"alpha, BETA; gamma!").Signature), 1.0);
    EXPECT_DOUBLE_EQ(Signature_Similarity(one, Visible_Text_Print(u"gamma beta alpha").Signature), 0.0);
    EXPECT_DOUBLE_EQ(Signature_Similarity(one, QByteArray()), 0.0);

    // Exactly for small texts: 4 words, 2 shingles, one shared -> 1/3.
    EXPECT_NEAR(Signature_Similarity(Visible_Text_Print(u"a b c d").Signature,
                                     Visible_Text_Print(u"a b c e").Signature),
                1.0 / 3, 1e-9);
}

TEST(VisibleTextPrint, LargeTextsAreEstimatedClosely)
{
    // 1,000 words (998 shingles): beyond the exact limit. 20 changed words
    // -> 938/1058 = 0.887.
    const QStringList words = Random_Words(1000, 3);
    QStringList changed = words;
    for (int i = 1; i <= 20; ++i)
        changed[i * 47] = QStringLiteral("other%1").arg(i);
    const QByteArray a = Visible_Text_Print(words.join(u' ')).Signature;
    const QByteArray b = Visible_Text_Print(changed.join(u' ')).Signature;
    EXPECT_EQ(a.size(), Signature_Bins);
    EXPECT_NEAR(Signature_Similarity(a, b), 938.0 / 1058, 0.05);
    EXPECT_EQ(a, Visible_Text_Print(words.join(u"  ")).Signature);
}
