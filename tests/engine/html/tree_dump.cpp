/*
 * Turns the children of a node into the one-line picture that the table tests compare against;
 * ParseAndDump runs the reader first. DumpTree walks depth first with an explicit stack that holds
 * one frame per open level, each frame holding the next sibling to print. When a level runs out,
 * its frame pops and closes its parenthesis. For "<p>a</p><br>" it gives p("a") br.
 */
#include "tests/engine/html/tree_dump.h"

#include <vector>

#include "engine/html/html_reader.h"

namespace {

// Converts to UTF-8 bytes and escapes only CR, LF and TAB; every other byte goes out unchanged.
std::string Shown(const QString &text)
{
    std::string out;
    for (const char c : text.toStdString()) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string DumpTree(const TNode *root)
{
    // Iterative, so that very deep trees can be dumped too.
    std::string out;
    // closeParen is false only for the root's frame, whose children get no surrounding
    // parentheses.
    struct Frame {
        const TNode *next;
        bool closeParen;
    };
    std::vector<Frame> stack;
    stack.push_back({root->firstChild(), false});
    while (!stack.empty()) {
        Frame &top = stack.back();
        const TNode *n = top.next;
        if (!n) {
            if (top.closeParen)
                out += ')';
            stack.pop_back();
            continue;
        }
        if (n->previousSibling())
            out += ' ';
        // The frame moves on before any child frame is pushed, so the level resumes at the right
        // sibling once the children are done.
        top.next = n->nextSibling();
        if (n->isText()) {
            out += '"' + Shown(n->nodeValue()) + '"';
        } else if (n->nodeType() == COMMENT_NODE) {
            out += "<!--" + Shown(n->nodeValue()) + "-->";
        } else {
            out += Shown(n->nodeName());
            if (const TNamedNodeMap *map = n->attributes(); map && map->length() > 0) {
                out += '[';
                for (int i = 0; i < map->length(); ++i) {
                    if (i)
                        out += ' ';
                    out += Shown(map->item(i)->nodeName()) + '=' + Shown(map->item(i)->nodeValue());
                }
                out += ']';
            }
            if (n->firstChild()) {
                out += '(';
                stack.push_back({n->firstChild(), true});
            }
        }
    }
    return out;
}

std::string ParseAndDump(const QString &html)
{
    TXHTMLParser reader;
    const auto document = reader.parseString(html);
    return DumpTree(document.get());
}
