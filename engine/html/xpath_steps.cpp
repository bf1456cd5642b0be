/*
 * Computes the nodes one XPath step yields from a single context node and appends them to a
 * caller's array, so the results for several context nodes can pile up in one array.
 * TXPathNodeTest sorts the written node test into a kind once. XPathAbbreviatedStep,
 * XPathAttributeStep and XPathAxisStep then select nodes by that kind. Every walk follows only
 * child, sibling and parent links through the three helpers in the anonymous namespace, so it
 * needs no recursion and no extra storage.
 */
#include "engine/html/xpath_steps.h"

#include "engine/html/xpath_tokens.h"

#include <algorithm>

namespace {

// Folds only A-Z; every other code unit, non-ASCII letters included, comes back unchanged.
char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool equalsIgnoringAsciiCase(const QString &a, const QString &b)
{
    // Folding maps one code unit to one code unit, so texts of different lengths can never match.
    if (a.size() != b.size())
        return false;
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(pa[i]) != asciiLower(pb[i]))
            return false;
    return true;
}

// Next node in document order inside the subtree of `root`, or none.
TNode *nextInSubtree(TNode *node, const TNode *root)
{
    // Descends first; with no child, it climbs until some ancestor has a next sibling. Stopping at
    // `root` keeps the root's own siblings out, so a root without children yields none at once.
    // With a null root the climb runs to the top of the document, which FollowingAxis relies on.
    if (TNode *child = node->firstChild())
        return child;
    while (node && node != root) {
        if (TNode *sibling = node->nextSibling())
            return sibling;
        node = node->parentNode();
    }
    return nullptr;
}

// The next sibling of the node or of its nearest ancestor that has one.
TNode *nextAfterSubtree(TNode *node)
{
    for (; node; node = node->parentNode())
        if (TNode *sibling = node->nextSibling())
            return sibling;
    return nullptr;
}

// The node before `node` in reverse document order, ancestors included.
TNode *previousInDocument(TNode *node)
{
    // The last node in document order inside the previous sibling's subtree comes just before this
    // node; with no previous sibling, the parent does.
    if (TNode *sibling = node->previousSibling()) {
        while (TNode *last = sibling->lastChild())
            sibling = last;
        return sibling;
    }
    return node->parentNode();
}

} // namespace

TXPathNodeTest::TXPathNodeTest(const QString &text) : FText(text)
{
    // Only these exact spellings are recognised; anything else, e.g. "TEXT()" or "text( )",
    // becomes a name test.
    if (text == u"text()")
        FKind = TextNodes;
    else if (text == u"node()")
        FKind = AnyNode;
    else if (text == u"*")
        FKind = AnyElement;
    else if (text == u".")
        FKind = Self;
    else
        FKind = Named;
}

bool TXPathNodeTest::AcceptsOnAxis(const TNode *node) const
{
    switch (FKind) {
    case TextNodes: return node->isText();
    case AnyNode:
    case AnyElement: return node->isElement();
    case Self:
    case Named: return node->nodeNameRef() == FText;
    }
    return false;
}

void XPathAbbreviatedStep(TNodeArray &out, TNode *context, bool afterDoubleSlash,
                          const TXPathNodeTest &test)
{
    switch (test.kind()) {
    case TXPathNodeTest::Self:
        out.push_back(context);
        return;
    case TXPathNodeTest::AnyNode:
        return;
    case TXPathNodeTest::TextNodes:
        if (!context)
            return;
        if (afterDoubleSlash) {
            // After "//" the context itself is included and its whole subtree is searched in
            // document order; otherwise only direct children are checked.
            for (TNode *n = context; n; n = nextInSubtree(n, context))
                if (n->isText())
                    out.push_back(n);
        } else {
            for (TNode *n = context->firstChild(); n; n = n->nextSibling())
                if (n->isText())
                    out.push_back(n);
        }
        return;
    case TXPathNodeTest::AnyElement:
    case TXPathNodeTest::Named:
        if (!context)
            return;
        if (afterDoubleSlash) {
            // Exact names: the tree holds the names as the reader wrote them.
            const std::size_t first = out.size();
            FindNodesByName(out, context, test.text());
            out.erase(std::remove_if(out.begin() + std::ptrdiff_t(first), out.end(),
                                     [](const TNode *n) { return !n->isElement(); }),
                      out.end());
        } else {
            // This name match ignores ASCII case, unlike the "//" search above.
            const bool any = test.kind() == TXPathNodeTest::AnyElement;
            for (TNode *n = context->firstChild(); n; n = n->nextSibling())
                if (n->isElement() && (any || equalsIgnoringAsciiCase(n->nodeNameRef(), test.text())))
                    out.push_back(n);
        }
        return;
    }
}

void XPathAttributeStep(TNodeArray &out, TNode *context, const TXPathNodeTest &test)
{
    // As FindAttributesByName, without lowercasing copies: the tree holds
    // Windows-1252 names, whose only letters that lowercase to ASCII are the
    // ASCII ones, and a name test is ASCII.
    if (!context || !context->isElement())
        return;
    // For attributes "*" selects every attribute of the element, in the order of its attribute
    // list.
    const bool any = test.kind() == TXPathNodeTest::AnyElement;
    for (TAttr *attr = static_cast<const TElement *>(context)->firstAttribute(); attr; attr = attr->nextAttribute())
        if (any || equalsIgnoringAsciiCase(attr->nodeNameRef(), test.text()))
            out.push_back(attr);
}

void XPathAxisStep(TNodeArray &out, TNode *context, int axisCode, const TXPathNodeTest &test)
{
    if (!context)
        return;
    // Every axis passes its candidates through the node test; the walks below decide only which
    // nodes are visited and in what order.
    auto take = [&](TNode *n) {
        if (test.AcceptsOnAxis(n))
            out.push_back(n);
    };
    using namespace XPathToken;
    switch (axisCode) {
    case ChildAxis:
        for (TNode *n = context->firstChild(); n; n = n->nextSibling())
            take(n);
        break;
    case DescendantAxis:
        for (TNode *n = context->firstChild(); n; n = nextInSubtree(n, context))
            take(n);
        break;
    case DescendantOrSelfAxis:
        for (TNode *n = context; n; n = nextInSubtree(n, context))
            take(n);
        break;
    case SelfAxis:
        take(context);
        break;
    case FollowingSiblingAxis:
        for (TNode *n = context->nextSibling(); n; n = n->nextSibling())
            take(n);
        break;
    case FollowingAxis:
        // Starts at the first node after the context's subtree and then walks everything later in
        // the document, descendants included. The null root lets the climb pass any ancestor.
        for (TNode *n = nextAfterSubtree(context); n; n = nextInSubtree(n, nullptr))
            take(n);
        break;
    case Parent:
        if (TNode *parent = context->parentNode())
            take(parent);
        break;
    case Ancestor:
        for (TNode *n = context->parentNode(); n; n = n->parentNode())
            take(n);
        break;
    case AncestorOrSelf:
        for (TNode *n = context; n; n = n->parentNode())
            take(n);
        break;
    case PrecedingSibling:
        for (TNode *n = context->previousSibling(); n; n = n->previousSibling())
            take(n);
        break;
    case Preceding:
        // Walks backwards through the document; ancestors are visited too, because
        // previousInDocument falls back to the parent.
        for (TNode *n = previousInDocument(context); n; n = previousInDocument(n))
            take(n);
        break;
    // Unknown axis codes, the attribute axis among them, append nothing.
    default:
        break;
    }
}
