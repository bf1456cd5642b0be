#pragma once
// Read-only queries over the document tree: the visible text of a node, the
// link address of a result, entity decoding, the inline and whitespace tests
// the reader's clean-up shares, and the node-set helpers of the XPath engine.
// None of them changes the tree; none recurses, so any depth is safe.
#include <QString>
#include <QStringView>

#include <unordered_set>
#include <vector>

#include "engine/html/dom.h"

// A node-set: node references in the order they were found. Does not own
// the nodes.
using TNodeArray = std::vector<TNode *>;
// The nodes a node-set already holds, for repeated unions into one set.
using TNodeHash = std::unordered_set<const TNode *>;

// The node's text as a reader would see it (empty for no node).
QString GetNodeInnerText(const TNode *el);
// The href of the node or of its nearest ancestor link, as the reader
// decoded it; empty if none.
QString GetElementHref(const TNode *n);
// Replaces &nbsp; &#160; &amp; &lt; &gt; &apos; &quot; in that order.
QString DecodeHTMLEntities(const QString &text);
// CR becomes a space, LF goes, TAB becomes a space, runs of spaces fold to one.
QString NormalizeInnerText(QStringView text);
// "" or CR LF to put between the inner texts of `prev` and `el`.
QString GetNodeTextSpacer(const TNode *prev, const TNode *el);
// CR LF after br and hr, else "".
QString GetNodeEnderText(const TNode *el);
// One of the 34 inline element names (compared lowercased).
bool IsInlineElement(QStringView name);
// True if the node or an ancestor is pre, textarea, code, script or style.
bool MustPreserveWhitespace(const TNode *n);
// The name test behind MustPreserveWhitespace, for one name.
bool IsWhitespacePreservingName(QStringView name);
// Appends `el` and its descendants whose nodeName equals `name` exactly
// ("*" matches every node), in document order.
void FindNodesByName(TNodeArray &nodes, TNode *el, const QString &name);
// Appends the element's attribute nodes whose name equals `name` without
// regard to letter case ("*" matches all), in map order.
void FindAttributesByName(TNodeArray &nodes, TNode *el, const QString &name);
// Appends the nodes of `b` that `a` does not hold yet (by identity).
void UnionNodes(TNodeArray &a, const TNodeArray &b);
// The same, for a caller that unions into one set many times: `held` must
// hold exactly the nodes of `a` and is kept up to date, so each call costs
// only the size of `b`.
void UnionNodes(TNodeArray &a, const TNodeArray &b, TNodeHash &held);
// Removes every entry that is not an element, keeping the order.
void ExcludeNonElementNodes(TNodeArray &a);
