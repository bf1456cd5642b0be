/*
 * Writes a list as one line of comma text and reads it back. Items that would end early when
 * unquoted are quoted on writing, and the reader handles quoted and bare items in one
 * left-to-right scan.
 */
#include "base/text/comma_text.h"

namespace {

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= u' ';
}

bool needsQuotes(const QString &item)
{
    // Any character up to code 32, a quote or a comma forces quotes, because a bare item read back
    // ends at the first of these.
    for (QChar c : item)
        if (c.unicode() <= u' ' || c == u'"' || c == u',')
            return true;
    return false;
}

} // namespace

QString CommaTextJoin(const QStringList &items)
{
    QStringList written;
    written.reserve(items.size());
    for (const QString &item : items) {
        if (needsQuotes(item))
            written.append(u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"');
        else
            written.append(item);
    }
    return written.join(u',');
}

QStringList CommaTextSplit(const QString &text)
{
    QStringList items;
    const qsizetype size = text.size();
    qsizetype at = 0;
    auto skipBlanks = [&] {
        while (at < size && isBlank(text[at]))
            ++at;
    };
    skipBlanks();
    while (at < size) {
        QString item;
        if (text[at] == u'"') {
            // Quoted: a doubled quote stands for one; the item ends at a single one.
            ++at;
            // An unclosed quoted item takes the rest of the text.
            while (at < size) {
                if (text[at] == u'"') {
                    if (at + 1 < size && text[at + 1] == u'"') {
                        item += u'"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                item += text[at++];
            }
        } else {
            const qsizetype begin = at;
            // A bare item ends at the first blank or comma, so "a b" reads as two items, the same
            // as "a,b".
            while (at < size && text[at].unicode() > u' ' && text[at] != u',')
                ++at;
            item = text.mid(begin, at - begin);
        }
        items.append(item);
        skipBlanks();
        // A comma that is the last character adds an empty item: "a," gives "a" and "". A leading
        // comma gives an empty first item: ",a" gives "" and "a".
        if (at < size && text[at] == u',') {
            if (at + 1 == size)
                items.append(QString()); // a trailing comma ends in an empty item
            ++at;
            skipBlanks();
        }
    }
    return items;
}
