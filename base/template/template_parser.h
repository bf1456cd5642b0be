#pragma once
// Recursive-descent reader of the template language:
//   text         anything up to "{%" or "{$"
//   reference    "{$" name "}"
//   condition    "{% if [!] name %}" ... ["{% else %}" ...] "{% endif %}"
//   loop         "{% for name bound to bound %}" ... "{% endfor %}"
// where a name is a token followed by "$token" or "|$token" continuations and
// a bound is an integer literal or "$" name. Whitespace inside tags is
// optional between tokens; outside tags every character is text.
#include "base/template/template_tree.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <stdexcept>
#include <string>

// A template that does not follow the grammar. The message is
// "Parse error at <position>" CR LF and the next 30 characters.
class TemplateParseError : public std::runtime_error
{
public:
    TemplateParseError(const std::string &message, std::int32_t position)
        : std::runtime_error(message), FPosition(position)
    {
    }
    // 1-based character index at which parsing failed.
    std::int32_t Position() const { return FPosition; }

private:
    std::int32_t FPosition;
};

class TTemplateParser
{
public:
    // Conditions and loops nested deeper than this are a parse error; it keeps
    // parsing, evaluating and releasing the tree within a small stack.
    static constexpr int MaxNestingDepth = 256;

    explicit TTemplateParser(QStringView text) : FText(text) {}

    // Parses the whole text into `root` (appending). Throws TemplateParseError.
    void Parse(TBlock &root);

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    bool LooksAt(QStringView s) const;

    bool ReadWhitespaceToken();
    bool ReadNameToken(QString &name);
    bool ReadIntToken(std::int32_t &value);
    bool ReadConstantToken(QStringView s);
    bool ReadSimpleCommand(QStringView keyword);
    void RequireConstantToken(QStringView s);

    bool BlockEnd(TBlockType type);
    void ParseBlock(TBlock &block, TBlockType type, int depth);
    void ParseBlockItem(TBlock &block, int depth);
    void ParseCommand(TBlockItem &item, int depth);
    void ParseReference(TBlockItem &item);
    void ParseVarName(TVarValue &name);
    void ParseExpression(TExpression &expression);

    [[noreturn]] void Fail(qsizetype position) const;
    [[noreturn]] void Fail() const { Fail(FPos); }

    QStringView FText;
    qsizetype FPos = 0; // 0-based here; reported 1-based
};
