/*
 * Tests the plain helpers that guard an analysis start: the refusal text when pages or keywords
 * are missing, the unknown-domain question, the colour-to-text conversion and the host check that
 * names hosts which do not resolve.
 */
#include <gtest/gtest.h>

#include "engine/pipeline/analyse_input.h"

TEST(AnalyseInput, RefusalsAndMessages)
{
    EXPECT_EQ(Analyse_Input_Refusal({}, {}), u"Add at least one web page and keyword"_qs);
    EXPECT_EQ(Analyse_Input_Refusal({u"http://a.org"_qs}, {}), u"Add at least one keyword"_qs);
    EXPECT_EQ(Analyse_Input_Refusal({}, {u"seo"_qs}), u"Add at least one web page"_qs);
    EXPECT_TRUE(Analyse_Input_Refusal({u"http://a.org"_qs}, {u"seo"_qs}).isEmpty());
    EXPECT_EQ(Domain_Not_Found_Text(u"a.invalid, b.invalid"_qs),
              u"Domain : a.invalid, b.invalid not found\n\nDo you want to continue Web page analysis?"_qs);
    // The low byte becomes the first pair of digits, so 0x0000FF gives #FF0000.
    EXPECT_EQ(ColorToRgbText(16772055), u"#D7EBFF"_qs);
    EXPECT_EQ(ColorToRgbText(0x0000FF), u"#FF0000"_qs);
}

TEST(AnalyseInput, HostCheckSkipsLocalFilesAndResolvesWithoutPort)
{
    EXPECT_EQ(Unresolved_Hosts({u"file:///home/u/x.html"_qs, QString(), u"http://127.0.0.1:8080/a"_qs,
                                u"http://localhost/"_qs}),
              QString());
    EXPECT_EQ(Unresolved_Hosts({u"http://no-such-host.invalid/"_qs}), u"no-such-host.invalid"_qs);
}
