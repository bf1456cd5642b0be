// The reader on hostile input: extreme depth, huge pages, floods of
// constructs that could make a naive scan quadratic, and random bytes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>

#include "engine/html/document_queries.h"
#include "engine/html/html_reader.h"

namespace {

// Depth for the deep cases. Building, reading and freeing a tree this deep is expected to work
// without recursing once per level.
constexpr int kDeep = 200000;

// Reserves the full size first, so inputs of several million characters are built without repeated
// regrowth.
QString Repeat(const QString &piece, int times)
{
    QString out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Follows first children only, so it measures the leftmost chain: "<div>x" gives 2, the div and
// its text.
int Depth(const TNode *root)
{
    int depth = 0;
    for (const TNode *n = root->firstChild(); n; n = n->firstChild())
        ++depth;
    return depth;
}

TEST(ReaderStress, DeepUnclosedNestingBuildsReadsAndFrees)
{
    // Building, inner text, the final closing and freeing must not recurse.
    TXHTMLParser reader;
    auto document = reader.parseString(Repeat(QStringLiteral("<div>"), kDeep) + QStringLiteral("x"));
    // kDeep divs, plus the text "x" at the bottom of the chain.
    EXPECT_EQ(Depth(document.get()), kDeep + 1);
    EXPECT_EQ(GetNodeInnerText(document.get()), QStringLiteral("x"));
    document.reset();

    auto inlineDoc = reader.parseString(Repeat(QStringLiteral("<b> "), kDeep) + QStringLiteral("y"));
    // Each level drops the space that follows its blank text; the top drops the rest.
    EXPECT_EQ(GetNodeInnerText(inlineDoc.get()), QStringLiteral("y"));
}

TEST(ReaderStress, FloodsStayLinear)
{
    struct Flood {
        const char *label;
        QString html;
    };
    // The inputs are built before the loop, so the timer measures only parsing and freeing.
    const Flood floods[] = {
        {"stray end tags under deep nesting",
         Repeat(QStringLiteral("<div>"), kDeep) + Repeat(QStringLiteral("</span>"), kDeep)},
        {"end tag searching a deep ancestor",
         QStringLiteral("<section>") + Repeat(QStringLiteral("<div>"), kDeep) + QStringLiteral("</section>")},
        {"stray end tags at the top level",
         Repeat(QStringLiteral("<p>x</p>\n"), 100000) + Repeat(QStringLiteral("</q> "), 100000)},
        {"ampersands without semicolon", Repeat(QStringLiteral("a&b "), 300000)},
        {"long names after ampersands", Repeat(QStringLiteral("&notanentitynameatallnotanentitynameatall"), 100000)},
        {"one long name", QStringLiteral("&") + Repeat(QStringLiteral("x"), 3000000) + QStringLiteral(";")},
        {"one long number", QStringLiteral("&#") + Repeat(QStringLiteral("9"), 3000000)},
        {"valueless attributes in one tag", QStringLiteral("<p") + Repeat(QStringLiteral(" a"), 300000) + u'>'},
        {"attributes of many names in one tag", [] {
             QString tag = QStringLiteral("<p");
             for (int i = 0; i < 200000; ++i)
                 tag += QStringLiteral(" a%1=1").arg((i * 7919) % 200000);
             return tag + u'>';
         }()},
        {"script openers without close", Repeat(QStringLiteral("<script>x "), 100000)},
        {"script openers without >", Repeat(QStringLiteral("<script/"), 100000)},
        {"many sibling texts to merge", Repeat(QStringLiteral("a<!DOCTYPE x>"), 200000)},
    };
    for (const Flood &flood : floods) {
        QElapsedTimer timer;
        timer.start();
        TXHTMLParser reader;
        auto document = reader.parseString(flood.html);
        ASSERT_TRUE(document);
        document.reset();
        // Linear work on these sizes takes well under a second even with
        // sanitizers; a quadratic step would take minutes.
        EXPECT_LT(timer.elapsed(), 15000) << flood.label;
    }
}

TEST(ReaderStress, TwentyMegabytePage)
{
    const QString block = QStringLiteral(
        "<div class=\"g\"><h3 class=\"r\"><a href=\"/url?q=http://example.com/&amp;sa=U\">Title &amp; more</a></h3>\n"
        "<span class=st>Snippet&nbsp;text \u00e9 &#160; <b>bold</b> end</span></div>\n"
        "<script>var a = 1 < 2 && 3 > 2;</script><style>p{}</style><!-- c -->\n");
    // Enough copies for the page to pass 20×1024×1024 characters.
    const QString page = Repeat(block, int(20 * 1024 * 1024 / block.size()) + 1);
    TXHTMLParser reader;
    auto document = reader.parseString(page);
    TNodeArray divs;
    FindNodesByName(divs, document.get(), QStringLiteral("div"));
    // Each block holds one div, so the count must equal the number of blocks.
    EXPECT_EQ(qsizetype(divs.size()), page.size() / block.size());
}

TEST(ReaderStress, RandomBytesNeverCrash)
{
    // Markup-heavy random text: every byte value, NULs, lone surrogates and
    // the reader's special characters in abundance.
    QRandomGenerator random(20240613);
    const char16_t specials[] = {u'<', u'>', u'/', u'&', u';', u'"', u'\'', u'=', u'!', u'?', u'-',
                                 u'[', u']', u' ', u'\n', 0xD800, 0xDC00, 0x00A0, 0x00C3, 0x00E9};
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int length = int(random.bounded(2000));
        for (int i = 0; i < length; ++i) {
            // One pick in four takes any UTF-16 unit; the rest come from specials.
            const quint32 pick = random.bounded(4u);
            text += pick == 0 ? QChar(char16_t(random.bounded(0x10000u)))
                              : QChar(specials[random.bounded(quint32(std::size(specials)))]);
        }
        TXHTMLParser reader;
        auto document = reader.parseString(text);
        ASSERT_TRUE(document);
        // The result is discarded; the point is to walk the whole tree that a random parse built.
        GetNodeInnerText(document.get());
    }
}

} // namespace
