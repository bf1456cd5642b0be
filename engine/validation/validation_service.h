#pragma once
// Where the markup validator lives and how a page's check is asked for.
#include <QString>

#include "base/settings/stored_settings.h"

// The check page of the W3C service, used unless the caller names another.
inline constexpr char kDefaultValidationServer[] = "http://validator.w3.org/check";
inline constexpr char strValidation_Path[] = "?uri=";
inline constexpr char strValidation_Options[] = "&charset=(detect+automatically)&doctype=Inline&group=0";

struct TValidationService {
    // The service's check page (plain HTTP, path "/check"), or "local" for
    // the checker on this machine (local_checker.h).
    QString strValidation_Server = QLatin1String(kDefaultValidationServer);

    bool IsLocal() const { return strValidation_Server == QLatin1String(kLocalValidatorSetting); }
};

// The check address for a page: server + "?uri=" + the address (without
// credentials) percent-encoded as a query value + options.
QString ValidationRequestUrl(const TValidationService &service, const QString &pageAddress);

// The service's "/nu/" address over HTTPS on the check page's host, which a
// saved answer page uses as its base to find the service's style sheets.
QString ValidationBaseHref(const TValidationService &service);
