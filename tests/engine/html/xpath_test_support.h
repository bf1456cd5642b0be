#pragma once
// Reading a page and describing what an expression finds, for the XPath tests.
#include <QString>
#include <QStringList>

#include <memory>

#include "engine/html/dom.h"

std::unique_ptr<TDocument> ReadPage(const char *html);

// One label per node found: an element's id (else its name), "@name" for an
// attribute, "'text'" for a text node, "#document" for the document.
QStringList FindLabels(TNode *root, const QString &expression, QString *listing = nullptr);
