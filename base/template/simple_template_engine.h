#pragma once
// TSimpleTemplateEngine fills a text template with named string values.
//
// Typical use: create an engine, SetVariable any number of times, load or
// set the template, Execute once, drop the engine. Execute returns the empty
// string for a template with a syntax error (or any other failure), so a
// broken fragment simply stays out of the page it was meant for.
#include "base/template/template_file.h"
#include "base/template/template_parser.h"
#include "base/template/template_tree.h"
#include "base/template/template_variables.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

// Raised during evaluation when a run exceeds its step or output budget.
class TemplateLimitError : public std::runtime_error
{
public:
    explicit TemplateLimitError(const std::string &message) : std::runtime_error(message) {}
};

class TSimpleTemplateEngine
{
public:
    // Budget of one evaluation: every evaluated item and every loop pass is a
    // step. A run that goes beyond either budget fails (Execute returns the
    // empty string), so a template with runaway loops ends within seconds
    // instead of hanging. A report takes a few thousand steps; a loop of ten
    // million passes with a body of three items still fits.
    static constexpr std::int64_t DefaultMaxSteps = 50'000'000;
    static constexpr qsizetype DefaultMaxOutputChars = 64 * 1024 * 1024;

    TSimpleTemplateEngine() = default;
    TSimpleTemplateEngine(const TSimpleTemplateEngine &) = delete;
    TSimpleTemplateEngine &operator=(const TSimpleTemplateEngine &) = delete;

    void SetVariable(const QString &name, const QString &value);
    QString GetVariable(const QString &name) const;

    // Reads the file as the template; throws TemplateFileError when it cannot
    // be opened or read.
    void LoadTemplateFromFile(const QString &FileName);

    const QString &Template() const { return FTemplate; }
    void SetTemplate(const QString &text) { FTemplate = text; }

    // Parses the template, evaluates it against the current variables,
    // releases the tree and returns the output; the empty string on any error.
    QString Execute();

    // The steps of Execute, for callers that want to see the failure.
    // Parse replaces the tree and throws TemplateParseError.
    void Parse();
    // Evaluates a block against the variables (loops set their variables);
    // throws TemplateLimitError when the run exceeds its budget.
    QString Evaluate(const TBlock &block);
    // Releases the tree; RootBlock() is empty afterwards.
    void Unparse();
    const TBlock &RootBlock() const { return FRootBlock; }

    QString GetVariableName(const TVarValue &name) const;
    std::int32_t IntExpression(const TExpression &expression) const;

    // Whether the last Parse failed, and where (1-based; 0 when it did not).
    bool ParseError() const { return FParseError; }
    std::int32_t ParseErrorPosition() const { return FParseErrorPosition; }

    void SetExecutionLimits(std::int64_t maxSteps, qsizetype maxOutputChars);

private:
    void EvaluateInto(const TBlock &block, QString &out);
    void EvaluateFor(const TForValue &forValue, QString &out);
    void ChargeStep();
    void AppendOutput(QString &out, const QString &piece) const;

    QString FTemplate;
    TTemplateVariables FVarNames;
    bool FParseError = false;
    std::int32_t FParseErrorPosition = 0;
    TBlock FRootBlock;

    std::int64_t FMaxSteps = DefaultMaxSteps;
    qsizetype FMaxOutputChars = DefaultMaxOutputChars;
    std::int64_t FStepsLeft = 0;
};
