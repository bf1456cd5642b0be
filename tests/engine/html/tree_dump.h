#pragma once
// Compact one-line picture of a tree for table-driven tests:
// element: name[attr=value ...](children), text: "value", comment: <!--value-->,
// siblings separated by one space.
// CR, LF and TAB in texts are shown as \r, \n and \t.
#include <QString>

#include <string>

#include "engine/html/dom.h"

std::string DumpTree(const TNode *node);
// Parses `html` with the reader and dumps the document's children.
std::string ParseAndDump(const QString &html);
