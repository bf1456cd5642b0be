// Fuzzes the template engine: the first four bytes choose the values of the
// variables a, b, n and k, the rest is the template (read as a template file
// would be: byte-order mark, UTF-8 or Windows-1252, CR LF lines).
#include "base/template/simple_template_engine.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const char *const kValues[] = {"",   "0",   "1",          "2",           "3",   "-1", "abc", "2147483647",
                               "-2147483648", "x=y", "|", "00", " ", "k", "a|1", "40000"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    TSimpleTemplateEngine engine;
    // Small budgets keep each input fast; the budgets themselves are what is
    // exercised when a template runs away.
    engine.SetExecutionLimits(20'000, 1 << 16);
    const char *const names[] = {"a", "b", "n", "k"};
    for (int i = 0; i < 4; ++i)
        engine.SetVariable(QString::fromLatin1(names[i]), QString::fromLatin1(kValues[data[i] % 16]));
    engine.SetVariable("a|1", "b");
    engine.SetVariable("row2", "n");

    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    engine.SetTemplate(NormalizeTemplateLines(DecodeTemplateBytes(bytes)));
    const QString output = engine.Execute();

    // A run either fails as a whole or leaves no error behind, and never
    // keeps its tree.
    if (!engine.RootBlock().empty() || (engine.ParseError() && !output.isEmpty()))
        __builtin_trap();
    if (engine.ParseError() != (engine.ParseErrorPosition() > 0))
        __builtin_trap();
    return 0;
}
