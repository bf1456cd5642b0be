#include "engine/validation/validation_service.h"

#include "base/url/url_functions.h"

#include <QUrl>

QString ValidationRequestUrl(const TValidationService &service, const QString &pageAddress)
{
    // The address is one query value: "&", "+", "#", "%" and blanks inside it
    // are encoded, so the service checks the page asked for, not a part of it.
    const QByteArray value = QUrl::toPercentEncoding(AddressWithoutCredentials(pageAddress), ":/");
    return service.strValidation_Server + QLatin1String(strValidation_Path) + QString::fromLatin1(value)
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
