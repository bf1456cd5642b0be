/*
 * Evaluates the XPath function library for the parser: XPathCallFunction picks the function by its
 * name text, works on the already evaluated argument values and the context value, and writes the
 * outcome into result. The helpers treat text as 8-bit characters and change case only for ASCII
 * letters.
 */
#include "engine/html/xpath_functions.h"

#include "base/text/regex_match.h"
#include "base/text/windows1252.h"

namespace {

// Every byte up to and including the space counts as blank, so control characters do too; the
// unsigned cast keeps bytes from 0x80 upward non-blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Without leading and trailing characters up to the space character.
QByteArray trimmed(const QByteArray &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Only A-Z and a-z change, by 32; bytes above 0x7F, such as accented Windows-1252 letters, stay as
// they are.
QByteArray asciiCase(QByteArray text, bool upper)
{
    for (char &c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = char(c - 32);
        else if (!upper && c >= 'A' && c <= 'Z')
            c = char(c + 32);
    }
    return text;
}

// Tab, CR and LF become spaces, runs of spaces collapse to one and the ends are trimmed: " a\t\tb
// " gives "a b". Other control bytes inside the text are kept.
QByteArray normalizedSpace(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
        if (c == ' ' && out.endsWith(' '))
            continue;
        out.append(c);
    }
    return trimmed(out);
}

// Functions of one string argument read only the first; with none they work on the empty string.
QByteArray firstArgumentString(const std::vector<TXPathParams> &args)
{
    return args.empty() ? QByteArray() : XPathStringValue(args.front());
}

// With fewer than two arguments, leaves false as the fallback result and puts the error text for
// the listing in error.
bool needsTwo(const QByteArray &name, const std::vector<TXPathParams> &args, TXPathParams &result,
              QByteArray &error)
{
    if (args.size() >= 2)
        return true;
    result.SetBool(false);
    error = "Function needs 2 parameters " + name;
    return false;
}

} // namespace

bool XPathCallFunction(const QByteArray &name, const TXPathParams &context,
                       const std::vector<TXPathParams> &args, TXPathParams &result, QByteArray &error)
{
    if (name == "last(") {
        // last( yields a truth value, true when the tested node is the final one of its
        // predicate's list; colPos is 0-based.
        result.SetBool(context.colPos + 1 == context.colSize);
    } else if (name == "position(") {
        result.SetInt(context.colPos + 1);
    } else if (name == "count(") {
        // The node count of the first argument, or 0 without arguments.
        result.SetInt(args.empty() ? 0 : std::int32_t(args.front().nodes.size()));
    } else if (name == "root(") {
        result.Clean();
        if (!context.nodes.empty() && context.nodes.front())
            result.nodes.push_back(context.nodes.front()->ownerDocument());
    } else if (name == "node-name(" || name == "nodename(") {
        const TNode *node = nullptr;
        if (!args.empty() && !args.front().nodes.empty())
            node = args.front().nodes.front();
        else if (!context.nodes.empty())
            node = context.nodes.front();
        // Without a node argument the first context node is named; a null node gives the empty
        // string.
        result.SetStr(node ? StringToWindows1252(node->nodeName()) : QByteArray());
    } else if (name == "not(") {
        result.SetBool(args.empty() || !XPathTruthValue(args.front()));
    } else if (name == "matches(" || name == "match(") {
        if (!needsTwo(name, args, result, error))
            return false;
        // Set first so that a pattern that fails to compile leaves false as the fallback.
        result.SetBool(false);
        try {
            TStringArrayArray matches;
            result.SetBool(Preg_Match(Windows1252ToString(XPathStringValue(args[1])),
                                      Windows1252ToString(XPathStringValue(args[0])), matches));
        } catch (const RegexCompileError &e) {
            error = StringToWindows1252(QString::fromUtf8(e.what()));
            return false;
        }
    } else if (name == "contains(") {
        if (!needsTwo(name, args, result, error))
            return false;
        result.SetBool(XPathStringValue(args[0]).contains(XPathStringValue(args[1])));
    } else if (name == "trim(") {
        result.SetStr(trimmed(firstArgumentString(args)));
    } else if (name == "lower-case(" || name == "lowercase(") {
        result.SetStr(asciiCase(firstArgumentString(args), false));
    } else if (name == "upper-case(" || name == "uppercase(") {
        result.SetStr(asciiCase(firstArgumentString(args), true));
    } else if (name == "normalize-space(" || name == "normalizespace(") {
        result.SetStr(normalizedSpace(firstArgumentString(args)));
    } else if (name == "concat(") {
        QByteArray joined;
        for (const TXPathParams &arg : args)
            joined += XPathStringValue(arg);
        result.SetStr(joined);
    } else {
        result.Clean();
        error = "Unknown function name " + name;
        return false;
    }
    return true;
}
