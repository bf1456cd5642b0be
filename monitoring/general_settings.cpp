#include "monitoring/general_settings.h"

#include "monitoring/reg_location.h"
#include "monitoring/registry_error.h"

#include <QFileInfo>

namespace {

const QString LogoValue = QStringLiteral("logo");
const QString BrandValue = QStringLiteral("brand");
const QString UrlValue = QStringLiteral("url");

void ReadIfPresent(QSettings& settings, const QString& name, QString* field)
{
    if (settings.contains(name))
        *field = settings.value(name).toString();
}

} // namespace

void TGeneralSettings::Load()
{
    const auto settings = Open_Reg_Location();
    settings->sync();
    settings->beginGroup(QString::fromLatin1(REG_SETTINGS_GROUP));
    ReadIfPresent(*settings, LogoValue, &LogoImg);
    if (settings->contains(LogoValue) && !QFileInfo(LogoImg).isFile())
        LogoImg.clear();
    ReadIfPresent(*settings, BrandValue, &BrandName);
    ReadIfPresent(*settings, UrlValue, &BrandUrl);
}

void TGeneralSettings::Save() const
{
    const auto settings = Open_Reg_Location();
    settings->beginGroup(QString::fromLatin1(REG_SETTINGS_GROUP));
    settings->setValue(LogoValue, LogoImg);
    settings->setValue(BrandValue, BrandName);
    settings->setValue(UrlValue, BrandUrl);
    settings->endGroup();
    settings->sync();
    if (settings->status() == QSettings::AccessError)
        throw TRegistryError("Cannot write the settings to " + settings->fileName().toStdString());
}

QString TGeneralSettings::GetFullBrandUrl() const
{
    if (BrandUrl.contains(QStringLiteral("://")))
        return BrandUrl;
    return QStringLiteral("http://") + BrandUrl;
}

TGeneralSettings& GeneralSettings()
{
    static TGeneralSettings instance;
    return instance;
}
