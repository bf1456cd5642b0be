#pragma once
// The search engine catalogue: which engine domains each family offers, and
// each domain's parameter (Bing's market code). Shipped read-only as
// data/sengines.ini in the program's data folder.
#include <QString>
#include <QStringList>

#include "engine/model/engine_families.h"

#include <array>

// The three families' section names, in the order the settings dialog shows
// them (Engine_Display_Order).
inline const std::array<QString, 3> ENGINE_INI_NAMES = {
    QLatin1String(Engine_Family(Engine_Display_Order[0]).IniName),
    QLatin1String(Engine_Family(Engine_Display_Order[1]).IniName),
    QLatin1String(Engine_Family(Engine_Display_Order[2]).IniName)};

// Each family's main domain: what a new project selects.
inline const QString DEFAULT_GOOGLE_ENGINE = QLatin1String(Engine_Family(seGoogle).DefaultDomain);
inline const QString DEFAULT_BING_ENGINE = QLatin1String(Engine_Family(seBing).DefaultDomain);
inline const QString DEFAULT_YAHOO_ENGINE = QLatin1String(Engine_Family(seYahoo).DefaultDomain);

// data/sengines.ini in the program's data folder.
QString Engine_Catalogue_Path();

// Fills `destination` with the parameter of each selected domain, in order:
// the value of that key in the family's section, or "" when the catalogue
// lacks it (or is missing altogether).
void ReadSearchParams(QStringList &destination, const QString &familySection, const QStringList &selectedEngines,
                      const QString &cataloguePath = Engine_Catalogue_Path());

struct TCatalogueFamily {
    QString Section;      // "Google", "Bing" or "Yahoo"
    QStringList Domains;  // keys of the section in file order
};

// The catalogue for the settings dialog: the three families in dialog order.
std::array<TCatalogueFamily, 3> ReadEngineCatalogue(const QString &cataloguePath = Engine_Catalogue_Path());
