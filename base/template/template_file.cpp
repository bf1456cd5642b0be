/*
 * Turns a template file's bytes into text: ReadTemplateFile reads the whole file,
 * DecodeTemplateBytes picks an encoding from a byte-order mark and drops the mark, and
 * NormalizeTemplateLines rewrites every line end as CR LF. Without a mark, the choice between
 * UTF-8 and Windows-1252 is left to DecodeUtf8OrWindows1252.
 */
#include "base/template/template_file.h"

#include "base/text/windows1252.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool StartsWithBytes(QByteArrayView bytes, std::initializer_list<unsigned char> prefix)
{
    // Input shorter than the mark never matches, so empty or one-byte files fall through to the
    // unmarked decode.
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char b : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    }
    return true;
}

QString DecodeUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString DecodeTemplateBytes(QByteArrayView bytes)
{
    // The three marks differ in their first byte, so the order of the checks does not matter.
    if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF}))
        return DecodeUtf8OrWindows1252(bytes.sliced(3));
    if (StartsWithBytes(bytes, {0xFF, 0xFE}))
        return DecodeUtf16(bytes.sliced(2), QStringDecoder::Utf16LE);
    if (StartsWithBytes(bytes, {0xFE, 0xFF}))
        return DecodeUtf16(bytes.sliced(2), QStringDecoder::Utf16BE);
    return DecodeUtf8OrWindows1252(bytes);
}

QString NormalizeTemplateLines(const QString &text)
{
    QString result;
    // Only a capacity hint: room for roughly one added character per 16, plus the final CR LF.
    result.reserve(text.size() + text.size() / 16 + 2);
    const qsizetype n = text.size();
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        result.append(QStringView(text).sliced(lineStart, i - lineStart));
        result.append(u"\r\n");
        // CR LF is one line end; a lone CR or LF is one as well.
        i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        lineStart = i;
    }
    // A last line without a line end still gets CR LF: "a\nb" becomes "a\r\nb\r\n", while "a\n"
    // becomes just "a\r\n". Empty text skips the loop and this, and stays empty.
    if (lineStart < n) {
        result.append(QStringView(text).sliced(lineStart));
        result.append(u"\r\n");
    }
    return result;
}

QString ReadTemplateFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TemplateFileError("Cannot open template file \"" + fileName.toStdString()
                                + "\": " + file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    // A failed read is seen only through error() after readAll, so it is checked before decoding.
    if (file.error() != QFileDevice::NoError) {
        throw TemplateFileError("Cannot read template file \"" + fileName.toStdString()
                                + "\": " + file.errorString().toStdString());
    }
    return NormalizeTemplateLines(DecodeTemplateBytes(bytes));
}
