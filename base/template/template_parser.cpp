/*
 * Parses template text by recursive descent with one cursor, FPos, into the FText view. ParseBlock
 * gathers items until the closing command its block type expects, ParseBlockItem tells text,
 * references and commands apart, and ParseCommand recurses into conditions and loops with a depth
 * checked against MaxNestingDepth. Lookahead saves FPos and restores it. Every grammar violation
 * goes through Fail, which throws TemplateParseError with a 1-based position, leaving items
 * already pushed in the caller's tree. A missing endif or endfor at the end of the text is
 * accepted.
 */
#include "base/template/template_parser.h"

#include <limits>

namespace {

bool IsWhitespace(QChar c)
{
    // Only these four count; other Unicode spaces are ordinary characters.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsNameChar(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII letters, digits and underscore only; a name may start with a digit.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

void TTemplateParser::Parse(TBlock &root)
{
    FPos = 0;
    ParseBlock(root, btNone, 0);
}

void TTemplateParser::Fail(qsizetype position) const
{
    // The message shows the full position; the exception's value is clamped to 32 bits.
    const qsizetype oneBased = position + 1;
    const auto reported = static_cast<std::int32_t>(
        std::min<qsizetype>(oneBased, std::numeric_limits<std::int32_t>::max()));
    const QString message = QStringLiteral("Parse error at ") + QString::number(oneBased)
                            + QStringLiteral("\r\n") + FText.mid(position, 30).toString();
    throw TemplateParseError(message.toStdString(), reported);
}

bool TTemplateParser::LooksAt(QStringView s) const
{
    // At the end of the text the slice is empty, so nothing matches.
    return FText.sliced(FPos).startsWith(s);
}

bool TTemplateParser::ReadWhitespaceToken()
{
    const qsizetype start = FPos;
    while (!AtEnd() && IsWhitespace(FText[FPos]))
        ++FPos;
    return FPos > start;
}

bool TTemplateParser::ReadNameToken(QString &name)
{
    const qsizetype start = FPos;
    while (!AtEnd() && IsNameChar(FText[FPos]))
        ++FPos;
    if (FPos == start)
        return false;
    name = FText.sliced(start, FPos - start).toString();
    return true;
}

bool TTemplateParser::ReadIntToken(std::int32_t &value)
{
    const qsizetype start = FPos;
    std::int64_t accumulated = 0;
    bool tooLarge = false;
    // Digits past an overflow are still consumed; "2147483648" reaches 2^31 and fails at the
    // literal's first digit, while "2147483647" fits.
    while (!AtEnd() && IsDigit(FText[FPos])) {
        if (!tooLarge) {
            accumulated = accumulated * 10 + (FText[FPos].unicode() - '0');
            tooLarge = accumulated > std::numeric_limits<std::int32_t>::max();
        }
        ++FPos;
    }
    if (FPos == start)
        return false;
    if (tooLarge)
        Fail(start); // the literal does not fit a 32-bit integer
    value = static_cast<std::int32_t>(accumulated);
    return true;
}

bool TTemplateParser::ReadConstantToken(QStringView s)
{
    if (!LooksAt(s))
        return false;
    FPos += s.size();
    return true;
}

void TTemplateParser::RequireConstantToken(QStringView s)
{
    if (!ReadConstantToken(s))
        Fail();
}

bool TTemplateParser::ReadSimpleCommand(QStringView keyword)
{
    // On a partial match the cursor goes back: "{% endiff %}" reads "endif" but then finds "f"
    // instead of "%}".
    const qsizetype start = FPos;
    if (ReadConstantToken(u"{%")) {
        ReadWhitespaceToken();
        if (ReadConstantToken(keyword)) {
            ReadWhitespaceToken();
            if (ReadConstantToken(u"%}"))
                return true;
        }
    }
    FPos = start;
    return false;
}

bool TTemplateParser::BlockEnd(TBlockType type)
{
    // Looks only; the caller consumes the closing command.
    const qsizetype start = FPos;
    bool found = false;
    switch (type) {
    // The root ends only at the end of the text, so a stray endif there reaches ParseCommand and
    // fails.
    case btNone:
        break;
    case btIF:
        // In an else block only endif ends it, so a second else is parsed as a command and fails.
        found = ReadSimpleCommand(u"endif") || ReadSimpleCommand(u"else");
        break;
    case btElse:
        found = ReadSimpleCommand(u"endif");
        break;
    case btFor:
        found = ReadSimpleCommand(u"endfor");
        break;
    }
    FPos = start;
    return found;
}

void TTemplateParser::ParseBlock(TBlock &block, TBlockType type, int depth)
{
    // Each item consumes at least one character or throws, so the loop ends.
    while (!AtEnd() && !BlockEnd(type))
        ParseBlockItem(block, depth);
}

void TTemplateParser::ParseBlockItem(TBlock &block, int depth)
{
    if (LooksAt(u"{%")) {
        // The nested blocks live inside the item, not in `block`, so the returned reference stays
        // valid while they grow.
        ParseCommand(PushBlockItem(block, ctUnknown), depth);
    } else if (LooksAt(u"{$")) {
        ParseReference(PushBlockItem(block, ctVarValue));
    } else {
        const qsizetype start = FPos;
        // A "{" that opens no tag is text; so is every "}" and "%}".
        qsizetype end = FPos;
        while (true) {
            end = FText.indexOf(u'{', end);
            if (end < 0) {
                end = FText.size();
                break;
            }
            // "{x}" stays text; "{$" and "{%" end text even when they start no valid tag.
            if (end + 1 < FText.size() && (FText[end + 1] == u'%' || FText[end + 1] == u'$'))
                break;
            ++end;
        }
        FPos = end;
        PushBlockItem(block, ctTextValue).TextValue = FText.sliced(start, end - start).toString();
    }
}

void TTemplateParser::ParseCommand(TBlockItem &item, int depth)
{
    const qsizetype commandStart = FPos;
    ReadWhitespaceToken();
    RequireConstantToken(u"{%");
    ReadWhitespaceToken();
    const bool isIf = LooksAt(u"if");
    const bool isFor = !isIf && LooksAt(u"for");
    // Top-level commands have depth 0, so the 257th nested if or for fails at its own "{%".
    if ((isIf || isFor) && depth >= MaxNestingDepth)
        Fail(commandStart);

    if (ReadConstantToken(u"if")) {
        item.CommandType = ctIf;
        item.IfValue = std::make_unique<TIfValue>();
        TIfValue &ifValue = *item.IfValue;
        ReadWhitespaceToken();
        // The "!" is optional, with whitespace allowed on either side.
        ifValue.NegativeCond = ReadConstantToken(u"!");
        ReadWhitespaceToken();
        ParseVarName(ifValue.VarName);
        ReadWhitespaceToken();
        RequireConstantToken(u"%}");
        ParseBlock(ifValue.TruePart, btIF, depth + 1);
        if (ReadSimpleCommand(u"else"))
            ParseBlock(ifValue.FalsePart, btElse, depth + 1);
        ReadSimpleCommand(u"endif"); // missing at the end of the text is fine
    } else if (ReadConstantToken(u"for")) {
        item.CommandType = ctFor;
        item.ForValue = std::make_unique<TForValue>();
        TForValue &forValue = *item.ForValue;
        // ParseVarName skips leading whitespace itself.
        ParseVarName(forValue.VarName);
        ReadWhitespaceToken();
        ParseExpression(forValue.FromExpression);
        ReadWhitespaceToken();
        RequireConstantToken(u"to");
        ReadWhitespaceToken();
        ParseExpression(forValue.ToExpression);
        ReadWhitespaceToken();
        RequireConstantToken(u"%}");
        ParseBlock(forValue.Block, btFor, depth + 1);
        ReadSimpleCommand(u"endfor");
    } else {
        Fail(); // unknown word, or a closing command that closes nothing open
    }
}

void TTemplateParser::ParseReference(TBlockItem &item)
{
    RequireConstantToken(u"{$");
    ParseVarName(item.VarName);
    // ParseVarName already consumed trailing whitespace, so "{$ a }" parses.
    RequireConstantToken(u"}");
}

void TTemplateParser::ParseVarName(TVarValue &name)
{
    ReadWhitespaceToken();
    QString token;
    if (!ReadNameToken(token))
        Fail();
    // The first token is literal and later ones are references, "|$" adding a literal "|" part
    // before its reference: "value|$k" gives "value", "|", k, and "a$b" gives "a", b.
    name.push_back(TVarPart{token, QString()});
    while (true) {
        ReadWhitespaceToken();
        bool withBar = false;
        if (ReadConstantToken(u"|$"))
            withBar = true;
        else if (!ReadConstantToken(u"$"))
            break;
        ReadWhitespaceToken();
        if (!ReadNameToken(token))
            Fail();
        if (withBar)
            name.push_back(TVarPart{QStringLiteral("|"), QString()});
        name.push_back(TVarPart{QString(), token});
    }
}

void TTemplateParser::ParseExpression(TExpression &expression)
{
    // A bound is "$" name or digits; anything else, a minus sign included, is a parse error.
    if (ReadConstantToken(u"$")) {
        expression.ExprType = etVariable;
        ParseVarName(expression.VarName);
    } else if (!AtEnd() && IsDigit(FText[FPos])) {
        expression.ExprType = etInteger;
        // A digit is present, so ReadIntToken cannot return false here.
        ReadIntToken(expression.IntVal);
    } else {
        Fail();
    }
}
