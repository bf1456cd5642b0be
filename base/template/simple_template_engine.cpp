/*
 * Runs a template: Execute parses the template text into FRootBlock, walks the tree into one
 * output string and releases the tree on every path, turning any exception into an empty result.
 * Evaluation recurses over blocks, and conditions and loops read and write the same variable table
 * that SetVariable fills, so a loop leaves its variable at the last value it set. Each item and
 * each loop pass spends one step from FStepsLeft, which Evaluate resets to FMaxSteps, and
 * AppendOutput refuses growth past FMaxOutputChars; both throw TemplateLimitError. Variable names
 * are assembled at run time from parts, some of which are other variables' values.
 */
#include "base/template/simple_template_engine.h"

#include <limits>

namespace {

// A variable's value as a loop bound: optional sign and decimal digits that
// fit 32 bits; anything else (empty, non-numeric, out of range) counts as 0.
std::int32_t DecimalOrZero(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // A lone sign, "-" or "+", has no digits and so counts as 0.
    if (i == text.size())
        return 0;
    // The limit INT32_MAX + 1 lets "-2147483648" through, while a long digit string stops early:
    // "9999999999" passes the limit at its tenth digit and gives 0.
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return 0;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return 0;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "+2147483648" survives the loop with magnitude 2^31 and is rejected here; "-2147483648"
    // becomes INT32_MIN.
    if (value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

bool ConditionHolds(const QString &value)
{
    // Only the empty string (also what an unset variable reads as) and exactly "0" are false;
    // "00", " 0" and "false" all hold.
    return !value.isEmpty() && value != QLatin1String("0");
}

} // namespace

void TSimpleTemplateEngine::SetVariable(const QString &name, const QString &value)
{
    FVarNames.SetVariable(name, value);
}

QString TSimpleTemplateEngine::GetVariable(const QString &name) const
{
    return FVarNames.GetVariable(name);
}

void TSimpleTemplateEngine::LoadTemplateFromFile(const QString &FileName)
{
    FTemplate = ReadTemplateFile(FileName);
}

void TSimpleTemplateEngine::SetExecutionLimits(std::int64_t maxSteps, qsizetype maxOutputChars)
{
    FMaxSteps = maxSteps;
    FMaxOutputChars = maxOutputChars;
}

QString TSimpleTemplateEngine::Execute()
{
    QString output;
    try {
        Parse();
        output = Evaluate(FRootBlock);
    } catch (...) {
        // Parse errors, oversized literals, exhausted budgets, memory: a
        // template that cannot be run yields nothing.
        output.clear();
    }
    // Runs on both paths, so the tree of one run never outlives it.
    Unparse();
    return output;
}

void TSimpleTemplateEngine::Parse()
{
    // TTemplateParser::Parse appends to the root, so an earlier tree must go first; after a parse
    // error the half-built tree stays until Unparse.
    Unparse();
    FParseError = false;
    FParseErrorPosition = 0;
    try {
        TTemplateParser(FTemplate).Parse(FRootBlock);
    } catch (const TemplateParseError &error) {
        FParseError = true;
        FParseErrorPosition = error.Position();
        throw;
    }
}

void TSimpleTemplateEngine::Unparse()
{
    FRootBlock.clear(); // each item owns its condition or loop subtree
}

QString TSimpleTemplateEngine::Evaluate(const TBlock &block)
{
    // The budget is reset once per Evaluate call and shared by all nested blocks and loops under
    // it.
    FStepsLeft = FMaxSteps;
    QString out;
    EvaluateInto(block, out);
    return out;
}

void TSimpleTemplateEngine::ChargeStep()
{
    // Decrement before the test: with FMaxSteps 3, FStepsLeft runs 2, 1, 0, and the fourth step
    // throws.
    if (--FStepsLeft < 0)
        throw TemplateLimitError("Template run exceeds its step budget");
}

void TSimpleTemplateEngine::AppendOutput(QString &out, const QString &piece) const
{
    // Checked before appending, so a runaway run never grows the buffer past
    // the budget.
    if (piece.size() > FMaxOutputChars - out.size())
        throw TemplateLimitError("Template output exceeds its size budget");
    out.append(piece);
}

void TSimpleTemplateEngine::EvaluateInto(const TBlock &block, QString &out)
{
    for (const TBlockItem &item : block) {
        // Charged before the type is looked at, so even ctUnknown items and empty text cost a
        // step.
        ChargeStep();
        switch (item.CommandType) {
        case ctTextValue:
            AppendOutput(out, item.TextValue);
            break;
        case ctVarValue:
            AppendOutput(out, FVarNames.GetVariable(GetVariableName(item.VarName)));
            break;
        case ctIf: {
            const TIfValue &ifValue = *item.IfValue;
            bool holds = ConditionHolds(FVarNames.GetVariable(GetVariableName(ifValue.VarName)));
            if (ifValue.NegativeCond)
                holds = !holds;
            // An if without else evaluates the empty FalsePart, which costs nothing.
            EvaluateInto(holds ? ifValue.TruePart : ifValue.FalsePart, out);
            break;
        }
        case ctFor:
            EvaluateFor(*item.ForValue, out);
            break;
        case ctUnknown:
            break;
        }
    }
}

void TSimpleTemplateEngine::EvaluateFor(const TForValue &forValue, QString &out)
{
    // Bounds are taken once; the 64-bit counter cannot overflow at INT32_MAX.
    const std::int64_t from = IntExpression(forValue.FromExpression);
    const std::int64_t to = IntExpression(forValue.ToExpression);
    // A from greater than to gives zero passes. Each pass costs a step besides its body, so even
    // an empty body of 1 to 100000000 fails against the default 50,000,000 steps.
    for (std::int64_t i = from; i <= to; ++i) {
        ChargeStep();
        // The loop variable's name is reassembled on each pass, so a name with "$" parts follows
        // changes the body makes to those variables.
        FVarNames.SetVariable(GetVariableName(forValue.VarName), QString::number(i));
        EvaluateInto(forValue.Block, out);
    }
}

QString TSimpleTemplateEngine::GetVariableName(const TVarValue &name) const
{
    // A single literal part needs no assembly.
    if (name.size() == 1 && name.front().VarInVar.isEmpty())
        return name.front().VarName;
    QString assembled;
    for (const TVarPart &part : name) {
        // A part with an empty VarName is a reference; parts "value", "|" and k with k = 3 give
        // "value|3", and an unset k adds nothing.
        if (!part.VarName.isEmpty())
            assembled.append(part.VarName);
        else
            assembled.append(FVarNames.GetVariable(part.VarInVar));
    }
    return assembled;
}

std::int32_t TSimpleTemplateEngine::IntExpression(const TExpression &expression) const
{
    // Literal bounds were range-checked by the parser; variable bounds go through DecimalOrZero,
    // so unset or non-numeric values give 0.
    if (expression.ExprType == etInteger)
        return expression.IntVal;
    return DecimalOrZero(FVarNames.GetVariable(GetVariableName(expression.VarName)));
}
