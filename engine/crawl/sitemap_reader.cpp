/*
 * Reads sitemap documents by scanning the bytes directly, with no XML parser. Sitemap_Document
 * turns an answer body into the document, inflating gzip data under a byte bound. Read_Sitemap
 * then walks that document's tags, takes the root element's name to tell an index from a url set,
 * and collects each <loc> value decoded by xmlText. The scan skips comments, declarations and end
 * tags, and stops at kMaxSitemapEntries or at the first tag or element left unclosed.
 */
#include "engine/crawl/sitemap_reader.h"

#include <zlib.h>

namespace {

// The text of an XML element: character references and the five named
// entities decoded, CDATA markers dropped.
QString xmlText(QByteArrayView raw)
{
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A CDATA section is copied as it stands, with no entity decoding; 9 is the length of
        // "<![CDATA[", and an unterminated section runs to the end. Setting i to stop + 2 lets the
        // loop's ++i land just past "]]>".
        if (raw.sliced(i).startsWith("<![CDATA[")) {
            const qsizetype end = raw.sliced(i).indexOf("]]>");
            const qsizetype stop = end < 0 ? raw.size() : i + end;
            bytes += raw.sliced(i + 9, qMax<qsizetype>(stop - i - 9, 0)).toByteArray();
            i = end < 0 ? raw.size() : stop + 2;
            continue;
        }
        if (raw[i] != '&') {
            bytes += raw[i];
            continue;
        }
        const qsizetype semicolon = raw.sliced(i).indexOf(';');
        // The ';' must lie within 12 bytes of the '&'. Otherwise the '&' stays a literal character
        // and the bytes after it are copied as plain text.
        if (semicolon < 0 || semicolon > 12) {
            bytes += '&';
            continue;
        }
        const QByteArrayView name = raw.sliced(i + 1, semicolon - 1);
        char32_t code = 0;
        if (name == "amp")
            code = '&';
        else if (name == "lt")
            code = '<';
        else if (name == "gt")
            code = '>';
        else if (name == "quot")
            code = '"';
        else if (name == "apos")
            code = '\'';
        else if (name.startsWith("#x") || name.startsWith("#X"))
            code = char32_t(name.sliced(2).toUInt(nullptr, 16));
        else if (name.startsWith('#'))
            code = char32_t(name.sliced(1).toUInt(nullptr, 10));
        // An unknown name, a number that fails to parse (toUInt gives 0) or one beyond Unicode
        // keeps the '&' literally.
        if (code == 0 || code > 0x10FFFF) {
            bytes += '&';
            continue;
        }
        bytes += QString::fromUcs4(&code, 1).toUtf8();
        // For "&amp;" the semicolon is at 4, so i moves onto the ';' and the loop's ++i steps past
        // it.
        i += semicolon;
    }
    return QString::fromUtf8(bytes).trimmed();
}

// The end of the tag that starts at `from` ("<..."), or -1.
qsizetype tagEnd(const QByteArray &xml, qsizetype from)
{
    return xml.indexOf('>', from);
}

// The local name of the tag at `lt` (after "<" or "</"), without a prefix.
QByteArrayView localName(const QByteArray &xml, qsizetype nameStart)
{
    // The name ends at '>', '/' or whitespace, so "<loc/>" reads as "loc" and "<sm:loc>" as "loc"
    // once the prefix is dropped.
    qsizetype end = nameStart;
    while (end < xml.size() && xml[end] != '>' && xml[end] != ' ' && xml[end] != '/' && xml[end] != '\t'
           && xml[end] != '\n' && xml[end] != '\r')
        ++end;
    QByteArrayView name(xml.constData() + nameStart, end - nameStart);
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

} // namespace

TSitemapDocument Read_Sitemap(const QByteArray &xml)
{
    TSitemapDocument file;
    bool rootSeen = false;
    qsizetype at = 0;
    while ((at = xml.indexOf('<', at)) >= 0) {
        if (QByteArrayView(xml).sliced(at).startsWith("<!--")) {
            const qsizetype end = xml.indexOf("-->", at + 4);
            if (end < 0)
                break;
            at = end + 3;
            continue;
        }
        const char next = at + 1 < xml.size() ? xml[at + 1] : '\0';
        // Processing instructions, declarations and end tags are stepped over one byte at a time;
        // the next '<' search resumes from there.
        if (next == '?' || next == '!' || next == '/') {
            at += 1;
            continue;
        }
        const QByteArrayView name = localName(xml, at + 1);
        const qsizetype open = tagEnd(xml, at);
        if (open < 0)
            break;
        // Only the first element tag decides Index.
        if (!rootSeen) {
            rootSeen = true;
            file.Index = name == "sitemapindex";
        }
        if (name != "loc") {
            at = open + 1;
            continue;
        }
        // The text runs to the next end tag (a CDATA section may hold "<").
        qsizetype close = xml.indexOf("</", open + 1);
        // A CDATA section that starts before the first "</" moves the close to the first "</"
        // after its "]]>".
        const qsizetype cdata = close < 0 ? -1 : QByteArrayView(xml).sliced(open + 1, close - open - 1).indexOf("<![CDATA[");
        if (cdata >= 0) {
            const qsizetype cdataEnd = xml.indexOf("]]>", open + 1 + cdata);
            close = cdataEnd < 0 ? -1 : xml.indexOf("</", cdataEnd);
        }
        if (close < 0)
            break;
        // The check comes before appending, so the first <loc> past the limit sets Cut and every
        // later one is dropped.
        if (file.Entries.size() >= kMaxSitemapEntries) {
            file.Cut = true;
            break;
        }
        const QString text = xmlText(QByteArrayView(xml.constData() + open + 1, close - open - 1));
        if (!text.isEmpty())
            file.Entries.append(text);
        // This skips "</"; the rest of the end tag is passed over by the '/' rule on the next
        // round.
        at = close + 2;
    }
    return file;
}

bool Sitemap_Document(const QByteArray &body, qint64 maxBytes, QByteArray &document, QString &error)
{
    // Gzip is recognised only by the magic bytes 1f 8b, whatever the headers say.
    const bool gzip = body.size() >= 2 && uchar(body[0]) == 0x1f && uchar(body[1]) == 0x8b;
    if (!gzip) {
        if (body.size() > maxBytes) {
            error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
            return false;
        }
        document = body;
        return true;
    }
    z_stream stream{};
    // 15 + 16 selects the largest window and accepts only a gzip wrapper.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        error = QStringLiteral("gzip data cannot be read");
        return false;
    }
    document.clear();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    stream.avail_in = uInt(body.size());
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        document.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // The bound is checked after each chunk, so at most one 64 KiB chunk past maxBytes is
        // inflated before the stop.
        if (document.size() > maxBytes) {
            inflateEnd(&stream);
            document.clear();
            error = QStringLiteral("inflates to more than %1 bytes").arg(maxBytes);
            return false;
        }
        // Input used up while output space is left means the stream ended early; status stays Z_OK
        // and is reported as damaged below.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // truncated: no more input
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        document.clear();
        error = QStringLiteral("damaged gzip data");
        return false;
    }
    return true;
}
