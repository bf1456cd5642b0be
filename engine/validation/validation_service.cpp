#include "engine/validation/validation_service.h"

#include "base/url/url_functions.h"

#include <QUrl>

QString ValidationRequestUrl(const TValidationService &service, const QString &pageAddress)
{
    return service.strValidation_Server + QLatin1String(strValidation_Path) + AddressWithoutCredentials(pageAddress)
        + QLatin1String(strValidation_Options);
}

QString ValidationBaseHref(const TValidationService &service)
{
    const QUrl server(service.strValidation_Server);
    QString host = server.host();
    if (server.port() != -1)
        host += QLatin1Char(':') + QString::number(server.port());
    return QStringLiteral("https://") + host + QStringLiteral("/nu/");
}
