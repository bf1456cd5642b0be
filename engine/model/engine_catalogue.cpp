/*
 * Reads the search-engine catalogue INI file: the search parameters of chosen engines, or the
 * engine domains listed under each of three family sections.
 */
#include "engine/model/engine_catalogue.h"

#include "base/ini/ini_file.h"
#include "base/files/app_paths.h"

QString Engine_Catalogue_Path()
{
    // The relative name is appended with no separator added between the two parts.
    return Get_Application_Path() + QStringLiteral("data/sengines.ini");
}

void ReadSearchParams(QStringList &destination, const QString &familySection, const QStringList &selectedEngines,
                      const QString &cataloguePath)
{
    destination.clear();
    const TIniDocument catalogue = TIniFile(cataloguePath).Read();
    // One entry per selected engine, in the same order, and empty where the section has no such
    // key, so positions match `selectedEngines`.
    for (const QString &domain : selectedEngines)
        destination.append(catalogue.ReadString(familySection, domain, QString()));
}

std::array<TCatalogueFamily, 3> ReadEngineCatalogue(const QString &cataloguePath)
{
    const TIniDocument catalogue = TIniFile(cataloguePath).Read();
    std::array<TCatalogueFamily, 3> families;
    for (size_t i = 0; i < families.size(); ++i) {
        families[i].Section = ENGINE_INI_NAMES[i];
        families[i].Domains = catalogue.ReadSection(ENGINE_INI_NAMES[i]);
    }
    return families;
}
