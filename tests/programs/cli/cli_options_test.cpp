// The option grammar every pagewright-cli command shares.
#include <gtest/gtest.h>

#include "programs/cli/cli_options.h"

TEST(CliOptions, ReadsBothValueFormsFlagsOperandsAndTheEndOfOptions)
{
    const std::vector<TCliOption> options = {{"--keyword", true}, {"--yes", false}};
    struct Case { QStringList args; QString error; QStringList values; bool yes; QStringList operands; };
    const Case cases[] = {
        {{"--keyword", "seo"}, "", {"seo"}, false, {}},
        {{"--keyword=seo"}, "", {"seo"}, false, {}},
        {{"--keyword=a=b", "--keyword="}, "", {"a=b", ""}, false, {}},
        {{"--keyword", "--yes"}, "", {"--yes"}, false, {}}, // a value may look like an option
        {{"file", "--yes", "-", "x"}, "", {}, true, {"file", "-", "x"}},
        {{"--", "--keyword", "--yes"}, "", {}, false, {"--keyword", "--yes"}},
        {{"--bogus=1"}, "unknown option \"--bogus\"", {}, false, {}},
        {{"-k"}, "unknown option \"-k\"", {}, false, {}},
        {{"--yes=no"}, "--yes takes no value", {}, false, {}},
        {{"--keyword"}, "--keyword needs a value", {}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        TCliArguments parsed;
        EXPECT_EQ(ParseCliArguments(c.args, options, parsed), c.error);
        if (!c.error.isEmpty())
            continue;
        EXPECT_EQ(parsed.Values("--keyword"), c.values);
        EXPECT_EQ(parsed.Has("--yes"), c.yes);
        EXPECT_EQ(parsed.Operands, c.operands);
    }
}
