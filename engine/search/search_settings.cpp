/*
 * Builds the search address each engine family is queried with, and fills TSearchSettings from the
 * stored service settings, the stored proxy and an optional extra CA certificate file.
 */
#include "engine/search/search_settings.h"

#include "base/settings/stored_settings.h"
#include "base/url/proxy_setting.h"
#include "platform/http/ca_certificates.h"

QString SearchAddressTemplate(TSearchEngine engine, const QString &engineDomain, const QString &engineParam,
                              const TSearchSettings &settings)
{
    switch (engine) {
    case seGoogle: {
        const QString host = engineDomain == settings.GoogleMainDomain ? settings.GoogleEncryptedHost : engineDomain;
        return QStringLiteral("https://") + host + QStringLiteral("/search?output=search&sclient=psy-ab&q=%s&btnG=");
    }
    case seYahoo:
        return QStringLiteral("https://") + engineDomain
               + QStringLiteral("/search;_ylt=Qm7TzpWk2RnVb8LcYe5HuJf3XsGd?p=%s&toggle=1&cop=mss&ei=UTF-8&fr=yfp-t-701");
    case seBing: {
        // Bing is always asked on BingHost. A non-empty engineParam is appended as the setmkt
        // parameter; without one the address carries no market.
        QString address = QStringLiteral("http://") + settings.BingHost + QStringLiteral("/search?q=%s&go=&qs=ns&form=QBLH");
        if (!engineParam.isEmpty())
            address += QStringLiteral("&setmkt=") + engineParam;
        return address;
    }
    }
    return {};
}

QString Apply_Search_Service_Settings(TSearchSettings &settings, const TServiceSettings &service)
{
    settings.GoogleEncryptedHost = service.GoogleHost;
    settings.BingHost = service.BingHost;
    settings.PauseMs = service.SearchPauseMs;
    settings.DebugFolder = service.DiagnosticFolder;
    settings.Http.Proxy = StoredSettingValue(*FindStoredSetting(QLatin1String(kProxySettingName)));
    // Certificates are loaded only when a file is named; the returned text is the loading problem,
    // or empty.
    return service.CaCertificates.isEmpty() ? QString() : Add_Search_Ca_Certificates(settings, service.CaCertificates);
}

QString Add_Search_Ca_Certificates(TSearchSettings &settings, const QString &pemFile)
{
    QList<QSslCertificate> certificates;
    QString problem;
    // On failure the settings are left untouched and the problem text is returned.
    if (!LoadCaCertificates(pemFile, certificates, problem))
        return problem;
    settings.Http.ExtraCaCertificates += certificates;
    return {};
}
