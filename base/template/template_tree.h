#pragma once
// Parse tree of a template: text, variable references, conditions and
// counted loops. Every node is owned by its parent, so dropping the root
// block releases the whole tree (also after a parse that failed half-way).
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One piece of a variable name that is assembled at evaluation time:
// either literal text or the name of a variable whose value is inserted.
// Exactly one of the two is non-empty.
struct TVarPart
{
    QString VarName;
    QString VarInVar;
};

// A variable name made of parts, e.g. "value|$k" = literal "value",
// literal "|", value of k.
using TVarValue = std::vector<TVarPart>;

enum TCommandType { ctUnknown, ctTextValue, ctVarValue, ctIf, ctFor };

// Which closing commands end the block being parsed.
enum TBlockType { btNone, btIF, btElse, btFor };

enum TExpressionType { etInteger, etVariable };

// A loop bound: an integer literal or "$" followed by a variable name.
struct TExpression
{
    TExpressionType ExprType = etInteger;
    std::int32_t IntVal = 0;
    TVarValue VarName;
};

struct TIfValue;
struct TForValue;
using PIfValue = std::unique_ptr<TIfValue>;
using PForValue = std::unique_ptr<TForValue>;

struct TBlockItem
{
    TCommandType CommandType = ctUnknown;
    QString TextValue;  // ctTextValue
    TVarValue VarName;  // ctVarValue
    PIfValue IfValue;   // ctIf
    PForValue ForValue; // ctFor

    TBlockItem();
    explicit TBlockItem(TCommandType type);
    TBlockItem(TBlockItem &&) noexcept;
    TBlockItem &operator=(TBlockItem &&) noexcept;
    ~TBlockItem();
};

using TBlock = std::vector<TBlockItem>;

struct TIfValue
{
    TVarValue VarName;
    bool NegativeCond = false; // written as "!" before the name
    TBlock TruePart;
    TBlock FalsePart; // empty when there is no else branch
};

struct TForValue
{
    TVarValue VarName; // the loop variable
    TExpression FromExpression;
    TExpression ToExpression;
    TBlock Block; // the loop body
};

// Appends a fresh item of the given type to `block` and returns it. The
// reference stays valid until the next item is appended to the same block.
TBlockItem &PushBlockItem(TBlock &block, TCommandType type);
