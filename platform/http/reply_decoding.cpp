/*
 * Picks a decoder for a reply body from its Content-Type. It tries the Windows-1252 labels first,
 * then UTF-8, then any encoding QStringDecoder knows by name. Otherwise it falls back to the
 * UTF-8-or-Windows-1252 guess.
 */
#include "platform/http/reply_decoding.h"

#include <QList>
#include <QStringDecoder>

#include "base/text/windows1252.h"

QByteArray CharsetFromContentType(const QByteArray &contentType)
{
    // Part 0 is the media type, and the first charset parameter wins. For example, `text/html;
    // Charset="UTF-8"` gives "utf-8": the key is compared without regard to case, the quotes are
    // removed and the value is lower-cased.
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return {};
}

namespace {

bool isWindows1252Label(const QByteArray &charset)
{
    // The labels the web reads as Windows-1252.
    static const char *const labels[] = {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1",
                                         "iso_8859-1", "latin1", "l1", "us-ascii", "ascii", "ansi_x3.4-1968"};
    for (const char *label : labels)
        if (charset == label)
            return true;
    return false;
}

} // namespace

QString DecodeReplyBody(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = CharsetFromContentType(contentType);
    if (charset.isEmpty())
        return DecodeUtf8OrWindows1252(body);
    // This is checked before QStringDecoder, so these labels take the Windows-1252 table rather
    // than any decoder Qt would choose for them.
    if (isWindows1252Label(charset))
        return Windows1252ToString(body);
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(body);
    QStringDecoder decoder(charset.constData());
    // A charset name Qt does not know gives an invalid decoder. The body is then decoded as if no
    // charset had been declared.
    if (!decoder.isValid())
        return DecodeUtf8OrWindows1252(body);
    QString text = decoder.decode(body);
    return text;
}
