/*
 * Implements the xpath command, which takes a file and an expression as operands plus the --errors
 * flag. The file's bytes are decoded as UTF-8, parsed by TXHTMLParser into a document, and handed
 * with the expression to XPathEvaluate. Its result carries a kind, a computed value, a node list
 * and an error listing. A listing that begins with the errors header goes to standard error and
 * returns CliExpressionError. Otherwise any computed value is printed, then one line per found
 * node in batches, and the listing is shown only with --errors, after the output.
 */
#include "programs/cli/xpath_command.h"

#include <QFile>

#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/cli_usage.h"
#include "engine/html/html_reader.h"
#include "engine/html/xpath.h"

namespace {

constexpr TCliUsage kUsage{"xpath", "Usage: pagewright-cli xpath FILE EXPRESSION [--errors]\n"};

const char kHelp[] =
    "Shows what an XPath expression picks out of a saved HTML page, read exactly\n"
    "the way Pagewright reads search result pages. This is the tool for the day a\n"
    "search engine changes its result pages and positions are no longer found:\n"
    "save a result page from your browser (\"Save page as\", HTML only), then try\n"
    "expressions until the lines printed are the result links again.\n"
    "\n"
    "  FILE        the saved page (read as UTF-8)\n"
    "  EXPRESSION  the XPath expression; put it in single quotes for the shell,\n"
    "              for example '//div[@class=\"g\"]/h3[@class=\"r\"]/a'\n"
    "  --errors    also print the parser's notes on an expression without syntax\n"
    "              errors (such as \"Empty Source\" for an empty one) on standard\n"
    "              error; syntax errors are always printed\n"
    "\n"
    "Output: one line per node found, in order: the node's name, a TAB, and its\n"
    "text as Pagewright sees it, with backslash, carriage return and line feed\n"
    "written as \\\\, \\r and \\n. No line at all means nothing was found.\n"
    "An expression that computes a value instead of finding nodes, such as\n"
    "count(//a), normalize-space(//title) or count(//a) > 10, prints that value on\n"
    "one line: the number, the text (written the same way), or true or false.\n"
    "An expression with syntax errors prints nothing on standard output; its\n"
    "error listing (each syntax error with its line and column) goes to standard\n"
    "error.\n"
    "\n"
    "Examples:\n"
    "  pagewright-cli xpath results.html '//div[@class=\"g\"]/h3[@class=\"r\"]/a'\n"
    "  pagewright-cli xpath results.html '//a[@class=\"next\"]'\n"
    "  pagewright-cli xpath results.html '//h2/a[2]' --errors\n"
    "  pagewright-cli xpath results.html 'count(//div[@class=\"g\"])'\n"
    "\n"
    "Good to know:\n"
    "  - Tag and attribute names in the page are lowercase. After \"//\" a name must\n"
    "    be written in lowercase (//div, not //DIV); after \"/\" case does not matter.\n"
    "  - [@class=\"g\"] only matches a class that is exactly \"g\" (not \"g extra\");\n"
    "    [@class ~ 'g'] matches a class that contains \"g\".\n"
    "  - //a[2] is the second link of the page, //a[last()] the last one.\n"
    "  - //p[contains(., 'text')] keeps paragraphs whose text contains \"text\".\n"
    "  - Words such as text, node, count, last or parent are keywords and cannot\n"
    "    be used as tag names.\n"
    "\n"
    "Exit status: 0 when the page was read and the expression evaluated (also when\n"
    "nothing was found), 1 for wrong arguments, 2 when the file cannot be read or\n"
    "is over 256 MB, 3 when the expression has syntax errors.\n";

const char *helpText()
{
    static const QByteArray help = kUsage.Help(kHelp);
    return help.constData();
}

int runXPath(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    // --errors is declared as taking no value, so a word after it counts as an operand.
    const QString error = ParseCliArguments(args, {{"--errors", false}}, arguments);
    if (!error.isEmpty())
        return kUsage.Refuse(streams.err, error);
    const bool showNotes = arguments.Has("--errors");
    const QStringList &operands = arguments.Operands;
    // The file comes first and the expression second. A lone FILE is refused as too few operands,
    // three operands as too many.
    if (operands.size() != 2)
        return kUsage.Refuse(streams.err, operands.size() < 2 ? QStringLiteral("FILE and EXPRESSION are needed")
                                                       : QStringLiteral("too many arguments"));

    QString page;
    {
        QByteArray bytes;
        QString readError;
        if (!CliReadInputFile(operands[0], bytes, readError)) {
            CliWrite(streams.err, QStringLiteral("pagewright-cli xpath: %1\n").arg(readError));
            return CliInputError;
        }
        // Decoded as UTF-8 with no Windows-1252 fallback, unlike serp, so invalid byte sequences
        // become replacement characters.
        page = QString::fromUtf8(bytes);
    }

    // The page text is moved into the parser. The document is kept until the function returns,
    // while the node pointers in the result are read.
    std::unique_ptr<TDocument> document = TXHTMLParser().parseString(std::move(page));
    // The expression is evaluated even if it is malformed; the error listing reports that
    // afterwards.
    TXPathResult result = XPathEvaluate(operands[1], document.get());
    QString &listing = result.errorListing;
    // The listing's CR LF line ends become the terminal's LF.
    listing.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A newline is appended only to a non-empty listing, so an empty one writes nothing.
    if (!listing.isEmpty() && !listing.endsWith(u'\n'))
        listing += u'\n';

    // What a broken expression finds means nothing: say what is wrong instead.
    if (listing.startsWith(QLatin1String("*** Errors ***"))) {
        CliWrite(streams.err, listing);
        return CliExpressionError;
    }

    // Written a batch at a time: a page with many hits never holds all its
    // lines at once.
    QString lines;
    // Only computed values produce a line here; the Nodes kind adds nothing, and the loop below
    // prints the node lines. For example, count(//a) on a page with 12 links gives "12".
    switch (result.kind) {
    case TXPathResult::Integer:
        lines = QString::number(result.integer) + u'\n';
        break;
    case TXPathResult::String:
        lines = CliEscapeLine(result.string) + u'\n';
        break;
    case TXPathResult::Boolean:
        lines = result.boolean ? QStringLiteral("true\n") : QStringLiteral("false\n");
        break;
    case TXPathResult::Nodes:
        break;
    }
    // Each node gives its name, a TAB and its escaped inner text, so an a element reading Home
    // prints "a", TAB, "Home".
    for (const TNode *node : result.nodes) {
        lines += node->nodeNameRef();
        lines += u'\t';
        lines += CliEscapeLine(GetNodeInnerText(node));
        lines += u'\n';
        // Once a batch reaches 16384 characters it is written and cleared; the last partial batch
        // goes out after the loop.
        if (lines.size() >= 16 * 1024) {
            CliWrite(streams.out, lines);
            lines.clear();
        }
    }
    CliWrite(streams.out, lines);
    // The notes are written after the results, so on a shared terminal they follow the output.
    if (showNotes)
        CliWrite(streams.err, listing);
    return CliSuccess;
}

} // namespace

TCliCommand XPathCommand()
{
    // The help text is only built when the help callback is called.
    return {"xpath", "show what an XPath expression finds in a saved HTML page", helpText, runXPath};
}
