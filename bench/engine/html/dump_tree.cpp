// Prints the reader's tree of a page (read as UTF-8, as pagewright-cli does)
// one node a line, for comparisons with other HTML readers
// (compare_trees_with_xmllint.py): two spaces of indent per level, an
// element as its name and its attributes sorted by name, a text as its
// characters in double quotes with runs of whitespace folded to one space.
// Blank texts and comments are left out; the reader's "&#160;" for a
// no-break space is shown as the character.
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/html/html_reader.h"

namespace {

QString Folded(const QString &text)
{
    QString out;
    bool blank = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

void Dump(const TNode *node, int depth, QString &out)
{
    for (const TNode *c = node->firstChild(); c; c = c->nextSibling()) {
        if (c->isElement()) {
            out += QString(depth * 2, u' ') + c->nodeNameRef();
            std::vector<std::pair<QString, QString>> attributes;
            const TNamedNodeMap *map = c->attributes();
            for (int i = 0; map && i < map->length(); ++i)
                attributes.emplace_back(map->item(i)->nodeNameRef(), map->item(i)->nodeValue());
            std::sort(attributes.begin(), attributes.end());
            for (const auto &[name, value] : attributes)
                out += QStringLiteral(" %1=\"%2\"").arg(name, value);
            out += u'\n';
            Dump(c, depth + 1, out);
        } else if (c->isText()) {
            const QString text = Folded(c->nodeValue().replace(QStringLiteral("&#160;"), QString(QChar(0xA0))));
            if (!text.isEmpty())
                out += QString(depth * 2, u' ') + QStringLiteral("\"%1\"\n").arg(text);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const auto document = TXHTMLParser().parseString(QString::fromUtf8(file.readAll()));
    QString out;
    Dump(document.get(), 0, out);
    const QByteArray bytes = out.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    return 0;
}
