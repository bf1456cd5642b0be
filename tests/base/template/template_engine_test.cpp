// Grammar, evaluation and failure rules of the template engine.
#include "base/template/simple_template_engine.h"

#include <gtest/gtest.h>

#include <QString>

#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vars = std::vector<std::pair<QString, QString>>;

// Variables are set before the template, and Execute returns the output, which is empty when
// parsing fails.
QString RunTemplate(const QString &text, const Vars &vars = {})
{
    TSimpleTemplateEngine engine;
    for (const auto &[name, value] : vars)
        engine.SetVariable(name, value);
    engine.SetTemplate(text);
    return engine.Execute();
}

// Reserving the full size avoids repeated regrowth when count reaches 100000.
QString Repeat(const QString &piece, int count)
{
    QString result;
    result.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        result += piece;
    return result;
}

// name becomes the test's name, text is the template, vars are set before it runs, and expected is
// the exact output.
struct OutputCase
{
    const char *name;
    QString text;
    Vars vars;
    QString expected;
};

// Google Test calls PrintTo when it shows a failing parameter, so the report shows the template
// text rather than raw bytes.
void PrintTo(const OutputCase &c, std::ostream *os)
{
    *os << c.text.toStdString();
}

class TemplateOutput : public testing::TestWithParam<OutputCase>
{
};

TEST_P(TemplateOutput, ProducesExpectedText)
{
    const OutputCase &c = GetParam();
    EXPECT_EQ(RunTemplate(c.text, c.vars), c.expected);
}

// These names match assembled references. For example, "{$keyword|$k}" joins "keyword", "|" and
// k's value "2" into "keyword|2", which gives "kw two".
const Vars kVars = {{"k", "2"},        {"s", "3"},    {"keyword|2", "kw two"}, {"se_pos1|2|3", "pos"},
                    {"row7", "seven"}, {"n", "7"},    {"a", "A"}};

// Worked cases: "{$se_pos1|$k|$s}" builds "se_pos1|2|3". In the nested loop case, i=1 has flag1
// "1" and prints "1", i=2 has flag2 unset and prints "-", and i=3 prints "333". "0 to $none" reads
// the bound as 0, so it makes one pass.
INSTANTIATE_TEST_SUITE_P(
    Grammar, TemplateOutput,
    testing::Values(
        OutputCase{"empty template", "", {}, ""},
        OutputCase{"plain text with line breaks", "one\r\ntwo\nthree", {}, "one\r\ntwo\nthree"},
        OutputCase{"braces that open no tag are text", "a{b}c%}", {}, "a{b}c%}"},
        OutputCase{"lone and trailing braces", "{ $x} {{ {", {}, "{ $x} {{ {"},
        OutputCase{"text around references", "<{$a}>{$a}", kVars, "<A>A"},
        OutputCase{"unset reference is empty", "[{$nothing}]", {}, "[]"},
        OutputCase{"names ignore letter case", "{$Title}|{$TITLE}", {{"title", "T"}}, "T|T"},
        OutputCase{"bar separator", "{$keyword|$k}", kVars, "kw two"},
        OutputCase{"whitespace inside a reference", "{$ keyword |$ k }", kVars, "kw two"},
        OutputCase{"line breaks inside a reference", "{$\r\n\tkeyword\n|$\rk\n}", kVars, "kw two"},
        OutputCase{"two inserted values", "{$se_pos1|$k|$s}", kVars, "pos"},
        OutputCase{"dollar separator", "{$row$n}", kVars, "seven"},
        OutputCase{"unset inserted value adds nothing", "{$a$unset}", kVars, "A"},
        OutputCase{"inserted values are not resolved further", "{$x$y}", {{"y", "$n"}, {"x$n", "lit"}}, "lit"},
        OutputCase{"condition without spaces", "{%if a%}yes{%endif%}", kVars, "yes"},
        OutputCase{"condition on an assembled name", "{% if keyword|$k %}{$keyword|$k}{% endif %}", kVars,
                   "kw two"},
        OutputCase{"missing endif ends at the end", "{% if a %}abc", kVars, "abc"},
        OutputCase{"missing endif when false", "{% if b %}abc", kVars, ""},
        OutputCase{"missing endif after else", "{% if b %}x{% else %}y", kVars, "y"},
        OutputCase{"nested conditions", "{% if a %}1{% if b %}2{% else %}3{% endif %}4{% endif %}", kVars,
                   "134"},
        OutputCase{"line breaks around commands stay", "A\r\n{% if a %}\r\nB\r\n{% endif %}\r\nC", kVars,
                   "A\r\n\r\nB\r\n\r\nC"},
        OutputCase{"loop", "{% for i 1 to 3 %}[{$i}]{% endfor %}", {}, "[1][2][3]"},
        OutputCase{"loop without spaces", "{%for i 1to 3%}{$i}{%endfor%}", {}, "123"},
        OutputCase{"descending bounds run nothing", "{% for i 3 to 1 %}x{% endfor %}", {}, ""},
        OutputCase{"single pass", "{% for i 0 to 0 %}<{$i}>{% endfor %}", {}, "<0>"},
        OutputCase{"variable end bound", "{% for i 1 to $n %}x{% endfor %}", kVars, "xxxxxxx"},
        OutputCase{"assembled end bound", "{% for i 1 to $ count|$k %}x{% endfor %}",
                   {{"k", "2"}, {"count|2", "2"}}, "xx"},
        OutputCase{"unset end bound counts as 0", "{% for i 0 to $none %}x{% endfor %}", {}, "x"},
        OutputCase{"non-numeric end bound counts as 0", "{% for i 1 to $n %}x{% endfor %}", {{"n", "abc"}}, ""},
        OutputCase{"negative end bound", "{% for i 0 to $n %}x{% endfor %}", {{"n", "-1"}}, ""},
        OutputCase{"nested loops with assembled names",
                   "{% for k 1 to 2 %}{% for p 1 to 2 %}{$v|$k|$p},{% endfor %}{% endfor %}",
                   {{"v|1|1", "a"}, {"v|1|2", "b"}, {"v|2|1", "c"}, {"v|2|2", "d"}}, "a,b,c,d,"},
        OutputCase{"loop inside a condition inside a loop",
                   "{% for i 1 to 3 %}{% if flag$i %}{% for j 1 to $i %}{$i}{% endfor %}{% else %}-{% endif %}"
                   "{% endfor %}",
                   {{"flag1", "1"}, {"flag3", "x"}}, "1-333"},
        OutputCase{"missing endfor ends at the end", "{% for i 1 to 2 %}{$i}", {}, "12"},
        OutputCase{"loop up to the largest bound does not overflow",
                   "{% for i 2147483646 to 2147483647 %}{$i};{% endfor %}", {}, "2147483646;2147483647;"},
        OutputCase{"largest start and smallest end", "{% for i 2147483647 to $n %}x{% endfor %}",
                   {{"n", "-2147483648"}}, ""},
        OutputCase{"leading zeros in a literal", "{% for i 0000000000001 to 2 %}{$i}{% endfor %}", {}, "12"}),
    [](const testing::TestParamInfo<OutputCase> &info) {
        // Google Test names allow only letters, digits and underscores, so "empty template"
        // becomes "empty_template".
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(TemplateCondition, TruthOfValues)
{
    // Only an unset (empty) value and exactly "0" are false.
    const std::vector<std::pair<const char *, bool>> cases = {{nullptr, false}, {"", false},     {"0", false},
                                                              {"00", true},     {" ", true},     {"no", true},
                                                              {"false", true},  {"0 ", true}};
    for (const auto &[value, holds] : cases) {
        // A null value means x is never set, which is tested apart from being set to "".
        const Vars vars = value ? Vars{{"x", value}} : Vars{};
        const std::string label = value ? value : "<unset>";
        EXPECT_EQ(RunTemplate("{% if x %}A{% else %}B{% endif %}", vars), holds ? "A" : "B") << label;
        // The "!" negates the condition, and the next line shows it may also be followed by a
        // space.
        EXPECT_EQ(RunTemplate("{% if !x %}A{% else %}B{% endif %}", vars), holds ? "B" : "A") << label;
        EXPECT_EQ(RunTemplate("{% if ! x %}A{% endif %}", vars), holds ? "" : "A") << label;
    }
}

TEST(TemplateLoop, LoopVariableKeepsItsLastValueOrIsUntouched)
{
    TSimpleTemplateEngine engine;
    engine.SetVariable("i", "caller");
    // Bounds 3 to 1 make no pass, so the loop never assigns i and the caller's value remains.
    engine.SetTemplate("{% for i 3 to 1 %}x{% endfor %}");
    EXPECT_EQ(engine.Execute(), "");
    EXPECT_EQ(engine.GetVariable("i"), "caller");

    // The loop variable "I" writes "i", because names ignore case, and it keeps its last value 3
    // after the loop.
    engine.SetTemplate("{% for I 1 to 3 %}[{$i}]{% endfor %}");
    EXPECT_EQ(engine.Execute(), "[1][2][3]");
    EXPECT_EQ(engine.GetVariable("i"), "3");

    // The loop variable's name is assembled for every pass.
    engine.SetVariable("n", "7");
    // With n = 7, "row$n" assembles "row7" on each pass, so the body reads the loop value.
    engine.SetTemplate("{% for row$n 1 to 2 %}{$row7}{% endfor %}");
    EXPECT_EQ(engine.Execute(), "12");
    EXPECT_EQ(engine.GetVariable("row7"), "2");
}

TEST(TemplateLoop, BoundsAreTakenOnceBeforeTheFirstPass)
{
    TSimpleTemplateEngine engine;
    engine.SetVariable("n", "3");
    // The body changes n through an inner loop; the outer loop still runs 1..3.
    engine.SetTemplate("{% for i 1 to $n %}{% for n 1 to 1 %}{% endfor %}{$i}{% endfor %}");
    EXPECT_EQ(engine.Execute(), "123");
    EXPECT_EQ(engine.GetVariable("n"), "1");
}

TEST(TemplateEngine, ExecuteTwiceGivesTheSameTextAndLeavesNoTree)
{
    TSimpleTemplateEngine engine;
    engine.SetVariable("x", "v");
    engine.SetTemplate("a{$x}{% if x %}b{% endif %}");
    EXPECT_EQ(engine.Execute(), "avb");
    // Execute parses, evaluates and then frees the tree, so no tree is left between runs.
    EXPECT_TRUE(engine.RootBlock().empty());
    EXPECT_EQ(engine.Execute(), "avb");
    EXPECT_FALSE(engine.ParseError());
}

TEST(TemplateEngine, ParseBuildsTheTreeAndUnparseReleasesIt)
{
    TSimpleTemplateEngine engine;
    engine.SetTemplate("a{$x|$y}{% if !z %}b{% else %}c{% endif %}{% for i$k 1 to $n %}d{% endfor %}");
    engine.Parse();
    const TBlock &root = engine.RootBlock();
    // The four root items are the text "a", the reference, the if and the for.
    ASSERT_EQ(root.size(), 4u);

    EXPECT_EQ(root[0].CommandType, ctTextValue);
    EXPECT_EQ(root[0].TextValue, "a");

    EXPECT_EQ(root[1].CommandType, ctVarValue);
    // "x|$y" splits into the literal "x", the literal "|", and an inserted value whose VarName is
    // empty and whose VarInVar holds "y".
    ASSERT_EQ(root[1].VarName.size(), 3u);
    EXPECT_EQ(root[1].VarName[0].VarName, "x");
    EXPECT_EQ(root[1].VarName[1].VarName, "|");
    EXPECT_TRUE(root[1].VarName[2].VarName.isEmpty());
    EXPECT_EQ(root[1].VarName[2].VarInVar, "y");

    ASSERT_EQ(root[2].CommandType, ctIf);
    ASSERT_TRUE(root[2].IfValue);
    EXPECT_TRUE(root[2].IfValue->NegativeCond);
    // TruePart holds the text "b" and FalsePart holds "c".
    EXPECT_EQ(root[2].IfValue->TruePart.size(), 1u);
    EXPECT_EQ(root[2].IfValue->FalsePart.size(), 1u);

    ASSERT_EQ(root[3].CommandType, ctFor);
    ASSERT_TRUE(root[3].ForValue);
    const TForValue &loop = *root[3].ForValue;
    // "i$k" becomes the literal "i" plus an inserted k.
    ASSERT_EQ(loop.VarName.size(), 2u);
    EXPECT_EQ(loop.VarName[1].VarInVar, "k");
    EXPECT_EQ(loop.FromExpression.ExprType, etInteger);
    EXPECT_EQ(loop.FromExpression.IntVal, 1);
    EXPECT_EQ(loop.ToExpression.ExprType, etVariable);
    EXPECT_EQ(loop.ToExpression.VarName[0].VarName, "n");
    EXPECT_EQ(loop.Block.size(), 1u);

    engine.Unparse();
    EXPECT_TRUE(engine.RootBlock().empty());
}

TEST(TemplateParseErrors, ExecuteYieldsNothingAndRecordsThePosition)
{
    // Positions point past "{% " for commands; "{$name" fails at 7, one past its end; in "x{% if a
    // %}{% else %}{% else %}" the second "else" starts at 25; a literal bound above 2147483647, or
    // "-2147483648", fails at its first character, 10 or 15.
    const std::vector<std::pair<QString, int>> cases = {
        // template, 1-based position of the failure
        {"{% endif %}", 4},
        {"{% else %}", 4},
        {"{% endfor %}", 4},
        {"{% IF x %}y{% endif %}", 4},
        {"{% while x %}", 4},
        {"{$name", 7},
        {"ab{$", 5},
        {"ab{%", 5},
        {"{$ }", 4},
        {"{$a$}", 5},
        {"{$a|b}", 4},
        {"{$a-b}", 4},
        {"{% if %}", 7},
        {"{% if !!x %}", 8},
        {"{% if x", 8},
        {"{% for i $a to 3 %}x{% endfor %}", 13},
        {"{% for i 1 %}", 12},
        {"{% for i 1 to %}", 15},
        {"{% for i 1 to 3", 16},
        {"{% for i -2147483648 to 2147483647 %}x{% endfor %}", 10},
        {"{% for i 1 to 4294967296 %}x{% endfor %}", 15},
        {"{% for i 2147483648 to 1 %}x{% endfor %}", 10},
        {"{% for i 1 to 99999999999999999999999999 %}x{% endfor %}", 15},
        {"x{% if a %}{% else %}{% else %}", 25},
        {"{% for i 1 to 2 %}{% endif %}", 22},
        {"{% if a %}{% for i 1 to 2 %}{% else %}{% endfor %}{% endif %}", 32},
        {"{% if x %}A{% endif %}{% endif %}", 26},
    };
    for (const auto &[text, position] : cases) {
        TSimpleTemplateEngine engine;
        engine.SetVariable("a", "1");
        engine.SetVariable("x", "1");
        engine.SetTemplate(text);
        // A parse error gives empty output and no partial text.
        EXPECT_EQ(engine.Execute(), "") << text.toStdString();
        EXPECT_TRUE(engine.ParseError()) << text.toStdString();
        EXPECT_EQ(engine.ParseErrorPosition(), position) << text.toStdString();
        // The tree is freed after a failure too.
        EXPECT_TRUE(engine.RootBlock().empty());
    }
}

TEST(TemplateParseErrors, MessageNamesPositionAndTheNextThirtyCharacters)
{
    TSimpleTemplateEngine engine;
    engine.SetTemplate("ok\r\n{% while the moon is high and the night is long %}");
    try {
        engine.Parse();
        FAIL() << "no parse error";
    } catch (const TemplateParseError &error) {
        // The message is "Parse error at ", the position, CRLF, then at most 30 characters from
        // that point: "ok\r\n{% " puts "while" at 8, and the tail stops at the 30th character.
        EXPECT_EQ(QString::fromStdString(error.what()), "Parse error at 8\r\nwhile the moon is high and the");
        EXPECT_EQ(error.Position(), 8);
    }

    engine.SetTemplate("{$name");
    try {
        engine.Parse();
        FAIL() << "no parse error";
    } catch (const TemplateParseError &error) {
        // At the end of the text there is nothing left to quote, so the message ends with the line
        // break.
        EXPECT_EQ(QString::fromStdString(error.what()), "Parse error at 7\r\n");
    }

    // A later good run clears the flag.
    engine.SetTemplate("fine");
    // A successful run resets both the error flag and the position to 0.
    EXPECT_EQ(engine.Execute(), "fine");
    EXPECT_FALSE(engine.ParseError());
    EXPECT_EQ(engine.ParseErrorPosition(), 0);
}

TEST(TemplateVariables, StoreRules)
{
    TSimpleTemplateEngine engine;
    engine.SetVariable("Name", "first");
    engine.SetVariable("NAME", "second"); // replaces, whatever the case
    EXPECT_EQ(engine.GetVariable("name"), "second");
    engine.SetVariable(QString::fromUtf8("café"), "x");
    // Case folding covers non-ASCII letters such as é and É.
    EXPECT_EQ(engine.GetVariable(QString::fromUtf8("CAFÉ")), "x");

    // A value set to "" acts like an unset one: it prints nothing and its condition is false.
    engine.SetVariable("name", "");
    EXPECT_EQ(engine.GetVariable("Name"), "");
    engine.SetTemplate("[{$name}]{% if name %}set{% else %}unset{% endif %}");
    EXPECT_EQ(engine.Execute(), "[]unset");

    // A name with "=" is never found again, and leaves no trace under its prefix.
    engine.SetVariable("a=b", "value");
    EXPECT_EQ(engine.GetVariable("a=b"), "");
    EXPECT_EQ(engine.GetVariable("a"), "");
    // The same for a loop variable whose assembled name contains "=".
    engine.SetVariable("eq", "=");
    // The loop still runs without a parse error, but its assembled name "v=" stores nothing.
    engine.SetTemplate("{% for v$eq 1 to 2 %}{% endfor %}");
    EXPECT_EQ(engine.Execute(), "");
    EXPECT_FALSE(engine.ParseError());
    EXPECT_EQ(engine.GetVariable("v="), "");
    EXPECT_EQ(engine.GetVariable("v"), "");
}

TEST(TemplateExpressions, VariableBoundsAreDecimalIntegersElseZero)
{
    // The whole value must be a decimal int32 with an optional sign. A leading space, trailing
    // letters, a lone sign or a value outside the int32 range all give 0.
    const std::vector<std::pair<QString, std::int32_t>> cases = {
        {"7", 7},     {"-3", -3},  {"+4", 4},
        {"", 0},      {"abc", 0},  {"12a", 0},
        {" 5", 0},    {"-", 0},    {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", 0}, {"-2147483649", 0},
        {"99999999999999999999", 0}};
    TSimpleTemplateEngine engine;
    TExpression bound;
    bound.ExprType = etVariable;
    // The bound is built by hand as one literal part "n", so IntExpression is tested without the
    // parser.
    bound.VarName = {TVarPart{"n", {}}};
    for (const auto &[value, expected] : cases) {
        engine.SetVariable("n", value);
        EXPECT_EQ(engine.IntExpression(bound), expected) << value.toStdString();
    }
}

TEST(TemplateLimits, StepAndOutputBudgetsFailTheRun)
{
    TSimpleTemplateEngine engine;
    // The first limit counts steps and the second counts output characters.
    engine.SetExecutionLimits(1000, 100);
    // 1 step for the loop item + 499 x (pass + body item) = 999 steps.
    engine.SetTemplate("{% for i 1 to 499 %}{$x}{% endfor %}");
    engine.Parse();
    EXPECT_NO_THROW(engine.Evaluate(engine.RootBlock()));
    // 500 passes take 1 + 500 x 2 = 1001 steps, one over the budget, so Evaluate throws and
    // Execute returns nothing.
    engine.SetTemplate("{% for i 1 to 500 %}{$x}{% endfor %}");
    engine.Parse();
    EXPECT_THROW(engine.Evaluate(engine.RootBlock()), TemplateLimitError);
    EXPECT_EQ(engine.Execute(), "");

    // 25 x 4 = 100 characters fit the budget exactly, while the added "!" makes 101 and the whole
    // output is dropped.
    engine.SetTemplate("{% for i 1 to 25 %}abcd{% endfor %}"); // exactly 100 characters
    EXPECT_EQ(engine.Execute().size(), 100);
    engine.SetTemplate("{% for i 1 to 25 %}abcd{% endfor %}!");
    EXPECT_EQ(engine.Execute(), "");
}

TEST(TemplateLimits, RunawayLoopsEndUnderTheDefaultBudget)
{
    // 2^31 x 2^31 passes: only the step budget ends it.
    EXPECT_EQ(RunTemplate("{% for i 0 to $max %}{% for j 0 to $max %}{% endfor %}{% endfor %}",
                          {{"max", "2147483647"}}),
              "");
    // Ten billion copies of 100 characters: the output budget ends it.
    EXPECT_EQ(RunTemplate("{% for a 1 to 100000 %}{% for b 1 to 100000 %}" + Repeat("0123456789", 10)
                          + "{% endfor %}{% endfor %}"),
              "");
}

TEST(TemplateLimits, NestingIsBoundedWithoutExhaustingTheStack)
{
    const int limit = TTemplateParser::MaxNestingDepth;
    // Nesting exactly to MaxNestingDepth still parses and runs.
    EXPECT_EQ(RunTemplate(Repeat("{% if x %}", limit) + "deep" + Repeat("{% endif %}", limit), {{"x", "1"}}), "deep");
    EXPECT_EQ(RunTemplate(Repeat("{% for i 1 to 1 %}", limit) + "deep"), "deep"); // unterminated loops

    TSimpleTemplateEngine engine;
    engine.SetVariable("x", "1");
    engine.SetTemplate(Repeat("{% if x %}", limit + 1) + "deep");
    EXPECT_EQ(engine.Execute(), "");
    // Each "{% if x %}" is ten characters, so the opener one level too deep begins at limit x 10 +
    // 1; with a limit of 3 that is 31.
    EXPECT_EQ(engine.ParseErrorPosition(), limit * 10 + 1); // the command one level too deep

    for (const QString &opener :
         {QStringLiteral("{% if x %}"), QStringLiteral("{% for i 1 to 2 %}"), QStringLiteral("{% if x %}{% else %}")}) {
        // 100000 openers of each kind must end in a parse error rather than deep recursion, and
        // the else variant nests through the else branch.
        engine.SetTemplate(Repeat(opener, 100000));
        EXPECT_EQ(engine.Execute(), "");
        EXPECT_TRUE(engine.ParseError());
    }
}

} // namespace
