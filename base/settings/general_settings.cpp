/*
 * Keeps the report branding in the "Settings" group. It also decides whether the brand address may
 * become a link. Load reads one snapshot of the store and fills only the values present in it.
 * Save writes all three values as one change. GeneralSettings hands out one shared function-local
 * instance.
 */
#include "base/settings/general_settings.h"

#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString LogoValue = QStringLiteral("logo");
const QString BrandValue = QStringLiteral("brand");
const QString UrlValue = QStringLiteral("url");

// Keys take the form "Settings/<name>", for example "Settings/logo".
QString KeyOf(const QString& name)
{
    return QString::fromLatin1(REG_SETTINGS_GROUP) + u'/' + name;
}

void ReadIfPresent(const TSettingsValues& stored, const QString& name, QString* field)
{
    if (stored.Contains(KeyOf(name)))
        *field = stored.Value(KeyOf(name)).toString();
}

} // namespace

void TGeneralSettings::Load()
{
    const TSettingsValues stored = Open_Reg_Location();
    ReadIfPresent(stored, LogoValue, &LogoImg);
    // The file check runs only when a logo value is stored, so a path kept from before is left
    // unchecked. An empty stored logo is not a file and stays empty.
    if (stored.Contains(KeyOf(LogoValue)) && !QFileInfo(LogoImg).isFile())
        LogoImg.clear();
    ReadIfPresent(stored, BrandValue, &BrandName);
    ReadIfPresent(stored, UrlValue, &BrandUrl);
}

void TGeneralSettings::Save() const
{
    TSettingsChanges changes;
    changes.SetString(KeyOf(LogoValue), LogoImg);
    changes.SetString(KeyOf(BrandValue), BrandName);
    changes.SetString(KeyOf(UrlValue), BrandUrl);
    Write_Settings_Changes(changes);
}

QString Brand_Url_Problem(const QString& url)
{
    // A scheme is letters, digits, "+", "-" and "." after a letter, then ":";
    // "host:8080" is a host with a port, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch match = scheme.match(url.trimmed());
    if (!match.hasMatch())
        return {};
    const QString name = match.captured(1).toLower();
    if (name == u"http" || name == u"https")
        return {};
    // The message quotes the scheme as the user typed it, not lowered.
    return QStringLiteral("the brand's address must be an http or https address, not \"%1:\"").arg(match.captured(1));
}

QString TGeneralSettings::GetFullBrandUrl() const
{
    // It becomes a link in every report page: a script or data address never does.
    if (BrandUrl.isEmpty() || !Brand_Url_Problem(BrandUrl).isEmpty())
        return {};
    if (BrandUrl.contains(QStringLiteral("://")))
        return BrandUrl;
    return QStringLiteral("http://") + BrandUrl;
}

TGeneralSettings& GeneralSettings()
{
    // A function-local static is initialised once, even with concurrent first calls.
    static TGeneralSettings instance;
    return instance;
}
