#include "engine/popularity/popularity_request.h"

#include <QCryptographicHash>
#include <QStringList>

#include <cstdint>

#include "platform/http/query_encoding.h"
#include "base/url/url_functions.h"

QString PopularityRequestSignature(const QString &pageAddress, const QString &sharedWord)
{
    // ASCII addresses hash byte for byte; others as UTF-8, the bytes the
    // service receives in the site parameter.
    const QByteArray text = (pageAddress + sharedWord).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

QString PopularityRequestUrl(const TPopularitySettings &settings, const QString &address)
{
    // The service learns the site, never the user's name or password for it.
    const QString pageAddress = AddressWithoutCredentials(address);
    return QStringLiteral("http://") + settings.Host + QStringLiteral("/awis/getalexa.php?site=")
           + EncodeQueryText(pageAddress) + QStringLiteral("&hash=")
           + PopularityRequestSignature(pageAddress, settings.SharedWord);
}

namespace {

// A whole decimal number (optional sign, blanks around it allowed), else 0.
qint64 wholeNumber(QStringView text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

TPopularityFigures ParsePopularityReply(const QString &reply)
{
    TPopularityFigures figures;
    const QStringList lines = reply.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(QLatin1String("Rank:"))) {
            figures.Rank = wholeNumber(QStringView(line).mid(5));
        } else if (line.startsWith(QLatin1String("Backlinks:"))) {
            const qint64 links = wholeNumber(QStringView(line).mid(10));
            figures.Backlinks = (links >= INT32_MIN && links <= INT32_MAX) ? qint32(links) : 0;
        }
    }
    return figures;
}
