#include "tests/engine/html/xpath_test_support.h"

#include "engine/html/html_reader.h"
#include "engine/html/xpath.h"

std::unique_ptr<TDocument> ReadPage(const char *html)
{
    return TXHTMLParser().parseString(QString::fromUtf8(html));
}

QStringList FindLabels(TNode *root, const QString &expression, QString *listing)
{
    TNodeArray nodes;
    QString errors;
    XPathFindElements(nodes, expression, root, errors);
    if (listing)
        *listing = errors;
    QStringList labels;
    for (const TNode *node : nodes) {
        if (node->isElement()) {
            const QString id = static_cast<const TElement *>(node)->getAttribute(QStringLiteral("id"));
            labels << (id.isEmpty() ? node->nodeName() : id);
        } else if (node->isAttr()) {
            labels << QLatin1Char('@') + node->nodeName();
        } else if (node->isText()) {
            labels << QLatin1Char('\'') + node->nodeValue() + QLatin1Char('\'');
        } else {
            labels << node->nodeName();
        }
    }
    return labels;
}
