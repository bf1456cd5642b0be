#include <gtest/gtest.h>

#include "base/text/windows1252.h"

TEST(Windows1252, WidensAndNarrowsThroughTheTable)
{
    EXPECT_EQ(Windows1252ToString("\x80\x81\x93\xE9\x9F"), QString::fromUtf16(u"€\u0081“é\u0178"));
    EXPECT_EQ(StringToWindows1252(u"€“é\u0081Ÿ"), QByteArray("\x80\x93\xE9\x81\x9F"));
    EXPECT_EQ(StringToWindows1252(u"日本"), QByteArray("??"));
    EXPECT_EQ(StringToWindows1252(QString::fromUcs4(U"\U0001F600x")), QByteArray("?x"));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(UnicodeToWindows1252(Windows1252ToUnicode(uchar(b))), b);
}

TEST(Windows1252, DecodesUtf8AndFallsBackByteByByte)
{
    EXPECT_EQ(DecodeUtf8OrWindows1252("caf\xC3\xA9"), QString::fromUtf16(u"café"));
    EXPECT_EQ(DecodeUtf8OrWindows1252("caf\xE9 \x80"), QString::fromUtf16(u"café €"));
    EXPECT_EQ(DecodeUtf8OrWindows1252("\xC3\xA9\xE9\xF0\x9F\x98\x80"), QString::fromUtf16(u"éé") + QString::fromUcs4(U"\U0001F600"));
    // Overlong forms and encoded surrogates are not UTF-8.
    EXPECT_EQ(DecodeUtf8OrWindows1252("\xC0\xAF"), QString::fromUtf16(u"\u00C0\u00AF"));
    EXPECT_EQ(DecodeUtf8OrWindows1252("\xED\xA0\x80").size(), 3);
    EXPECT_EQ(DecodeUtf8OrWindows1252("\xE2\x82"), QString::fromUtf16(u"â\u201A"));
}
