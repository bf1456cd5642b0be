#pragma once
// Where the searches go and how they are paced: every outside address is a
// setting so that tests and stand-ins can point it elsewhere.
#include <QString>

#include "engine/model/engine_catalogue.h"
#include "engine/model/search_engine_enum.h"
#include "platform/http/http_get.h"

struct TSearchSettings {
    // The Google domain that is searched on the encrypted-search host instead
    // (compared exactly), and that host (host[:port]).
    QString GoogleMainDomain = DEFAULT_GOOGLE_ENGINE;
    QString GoogleEncryptedHost = QStringLiteral("www.google.com");
    // Bing is always asked on this host; the selected domain picks the market.
    QString BingHost = QStringLiteral("www.bing.com");
    // Pause between two searches of one worker, so an engine gets at most one
    // search every two seconds.
    int PauseMs = 2000;
    // When set and the folder exists, every fetched result page is saved there.
    QString DebugFolder;
    THttpRequestOptions Http = HttpProfileOptions(THttpProfile::SearchPage);
};

// The family's search address for an engine domain, with "%s" where the
// encoded keyword goes.
QString SearchAddressTemplate(TSearchEngine engine, const QString &engineDomain, const QString &engineParam,
                              const TSearchSettings &settings);

struct TServiceSettings;
// The stored search hosts, pause, diagnostic folder and extra CA certificates
// applied to `settings`, and the stored proxy. Returns why it could not (a certificate file that
// cannot be read); empty when all went well.
QString Apply_Search_Service_Settings(TSearchSettings &settings, const TServiceSettings &service);
// The certificates of a PEM file trusted besides the system's; why not, or
// empty.
QString Add_Search_Ca_Certificates(TSearchSettings &settings, const QString &pemFile);
