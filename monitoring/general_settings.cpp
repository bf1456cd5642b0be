/*
 * Keeps the branding settings (logo image, brand name and URL) that are loaded from and saved to
 * the settings group under the keys logo, brand and url. One process-wide instance shares them.
 */
#include "monitoring/general_settings.h"

#include "monitoring/reg_location.h"
#include "monitoring/registry_error.h"
#include "monitoring/settings_file_update.h"

#include <QFileInfo>

namespace {

const QString LogoValue = QStringLiteral("logo");
const QString BrandValue = QStringLiteral("brand");
const QString UrlValue = QStringLiteral("url");

void ReadIfPresent(QSettings& settings, const QString& name, QString* field)
{
    // An absent key leaves the field as it was.
    if (settings.contains(name))
        *field = settings.value(name).toString();
}

} // namespace

void TGeneralSettings::Load()
{
    const auto settings = Open_Reg_Location();
    // Reads the stored values afresh before looking them up.
    settings->sync();
    settings->beginGroup(QString::fromLatin1(REG_SETTINGS_GROUP));
    ReadIfPresent(*settings, LogoValue, &LogoImg);
    // A stored logo path that does not name an existing file is cleared.
    if (settings->contains(LogoValue) && !QFileInfo(LogoImg).isFile())
        LogoImg.clear();
    ReadIfPresent(*settings, BrandValue, &BrandName);
    ReadIfPresent(*settings, UrlValue, &BrandUrl);
}

void TGeneralSettings::Save() const
{
    const QString group = QString::fromLatin1(REG_SETTINGS_GROUP) + u'/';
    TSettingsChanges changes;
    changes.SetString(group + LogoValue, LogoImg);
    changes.SetString(group + BrandValue, BrandName);
    changes.SetString(group + UrlValue, BrandUrl);
    // All three keys are written in one change set, unchanged ones included.
    Write_Settings_Changes(changes);
}

QString TGeneralSettings::GetFullBrandUrl() const
{
    if (BrandUrl.contains(QStringLiteral("://")))
        return BrandUrl;
    return QStringLiteral("http://") + BrandUrl;
}

TGeneralSettings& GeneralSettings()
{
    // Created on first use and shared by every caller.
    static TGeneralSettings instance;
    return instance;
}
