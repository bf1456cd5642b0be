// libFuzzer target: arbitrary XPath expressions (bytes taken as 8-bit
// Windows-1252 text) against a small fixed document.
#include <cstddef>
#include <cstdint>

#include "base/text/windows1252.h"
#include "engine/html/html_reader.h"
#include "engine/html/xpath.h"

namespace {

const char kPage[] =
    "<html><head><title>t</title><script>if(a<b)x();</script></head><body>"
    "<div id=res class=g><h3 class=r><a href='/url?q=1&amp;sa=U'>One&nbsp;1</a></h3>"
    "<p>3</p><p>it's 12</p><!-- c --></div>"
    "<div class='g x'><ul><li>a</li><li><b>b</b> c</li></ul><pre> x\n y </pre>"
    "<table><tr><td>7</td><td>x</td></tr></table><a class=next href=n>Next</a></div>"
    "</body></html>";

TDocument *document()
{
    static const std::unique_ptr<TDocument> doc = TXHTMLParser().parseString(QString::fromUtf8(kPage));
    return doc.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Each nesting level of predicates multiplies the work by the size of the
    // document (the evaluation is meant to be that simple); bound the nesting
    // so that every input finishes quickly.
    int brackets = 0;
    for (std::size_t i = 0; i < size; ++i)
        brackets += data[i] == '[';
    if (brackets > 4)
        return 0;
    const QString expression =
        Windows1252ToString(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    TNodeArray nodes;
    QString listing;
    XPathFindElements(nodes, expression, document(), listing);
    for (const TNode *node : nodes)
        if (!node)
            __builtin_trap();
    return 0;
}
