// The reader on arbitrary bytes (decoded as UTF-8 the way pages arrive),
// followed by the queries that walk every node of the tree.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "engine/html/document_queries.h"
#include "engine/html/html_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TXHTMLParser reader;
    auto document = reader.parseString(page);
    GetNodeInnerText(document.get());
    TNodeArray all;
    FindNodesByName(all, document.get(), QStringLiteral("*"));
    for (TNode *n : all) {
        if (n->isElement()) {
            TNodeArray attrs;
            FindAttributesByName(attrs, n, QStringLiteral("*"));
            for (TNode *a : attrs)
                GetNodeInnerText(a);
            GetElementHref(n);
        }
    }
    return 0;
}
