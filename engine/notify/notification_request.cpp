/*
 * Builds the address the notification document is fetched from, and supplies the build number and
 * operating-system description that go into its query.
 */
#include "engine/notify/notification_request.h"

#include <QSysInfo>

#include "platform/http/query_encoding.h"

QString NotificationRequestAddress(const QString &baseAddress, const QString &build, const QString &language,
                                   const QString &systemVersion)
{
    return baseAddress + QLatin1String("?build=") + EncodeQueryText(build) + QLatin1String("&language=")
           + EncodeQueryText(language) + QLatin1String("&winversion=") + EncodeQueryText(systemVersion);
}

QString Program_Build_Number()
{
    return QStringLiteral(PAGEWRIGHT_VERSION_BUILD);
}

QString Operating_System_Version()
{
    const QString type = QSysInfo::productType();
    const QString version = QSysInfo::productVersion();
    // An unknown product type gives an empty description. An unknown version alone gives just the
    // type, for example "debian".
    if (type.isEmpty() || type == u"unknown")
        return QString();
    if (version.isEmpty() || version == u"unknown")
        return type;
    return type + u' ' + version;
}
