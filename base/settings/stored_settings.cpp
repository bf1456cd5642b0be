/*
 * Keeps the table of settings the programs store: each entry has a name, a group, a default, a
 * description, a secret flag and, for the search pause, a number flag. Settings are looked up by
 * name and read, checked, written and removed through that table. Every read opens the store again
 * and falls back to the setting's default only when its key is absent. Each write or removal is
 * one change, written through Write_Settings_Changes.
 */
#include "base/settings/stored_settings.h"

#include <QFile>
#include <QFileInfo>

#include "base/files/local_checker_files.h"
#include "base/settings/general_settings.h"
#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"
#include "base/url/proxy_setting.h"

namespace {

using namespace SettingName;

// Order here is the order StoredSettings() hands out. Only PopularityWord is secret, and only
// SearchPause carries the number flag.
const std::vector<TStoredSetting> kSettings = {
    {Logo, REG_SETTINGS_GROUP, "", "the logo image shown in reports (a file path)", false},
    {Brand, REG_SETTINGS_GROUP, "", "the brand name shown in reports", false},
    {Url, REG_SETTINGS_GROUP, "", "the brand's web address shown in reports", false},
    {InterfaceLanguage, "", "English", "the language of windows and reports (see the list below)", false},
    {Validator, REG_SETTINGS_GROUP, kOnlineValidatorDefault,
     "the markup validator: local (the checker on this machine) or an online check address", false},
    {GoogleHost, REG_SETTINGS_GROUP, "www.google.com", "host that searches for the main Google domain go to",
     false},
    {BingHost, REG_SETTINGS_GROUP, "www.bing.com", "host that Bing searches go to (may carry a port)", false},
    {PopularityHost, REG_SETTINGS_GROUP, "", "the popularity service, host[:port] (empty: no look-ups)", false},
    {PopularityWord, REG_SETTINGS_GROUP, "", "the word shared with the popularity service (never listed)", true},
    {CaCertificates, REG_SETTINGS_GROUP, "", "a file of PEM certificates to trust besides the system's", false},
    {SearchPause, REG_SETTINGS_GROUP, "2000", "pause between two searches of one engine, in milliseconds", false,
     true},
    {DiagnosticFolder, REG_SETTINGS_GROUP, "", "an existing folder where every fetched result page is kept",
     false},
    {NotificationService, REG_SETTINGS_GROUP, "", "the news service's address (empty: no request)", false},
    {Browser, REG_SETTINGS_GROUP, "", "the Chromium-based browser that loads analysed pages (empty: chromium on PATH)",
     false},
    {kProxySettingName, REG_SETTINGS_GROUP, "",
     "the proxy for every request: none, or host:port (empty: http_proxy, no_proxy, ...)", false},
};

// Settings with an empty group live at the store's root, so InterfaceLanguage is keyed
// "InterfaceLanguage", while Url is keyed as REG_SETTINGS_GROUP, "/", then the name.
QString keyOf(const TStoredSetting &setting)
{
    const QString name = QString::fromLatin1(setting.Name);
    return *setting.Group ? QString::fromLatin1(setting.Group) + u'/' + name : name;
}

// Takes only names that are in kSettings, because the lookup's result is dereferenced without a
// check.
QString valueOf(const char *name)
{
    return StoredSettingValue(*FindStoredSetting(QString::fromLatin1(name)));
}

} // namespace

const std::vector<TStoredSetting> &StoredSettings()
{
    return kSettings;
}

const TStoredSetting *FindStoredSetting(const QString &name)
{
    for (const TStoredSetting &setting : kSettings)
        if (name == QLatin1String(setting.Name))
            return &setting;
    return nullptr;
}

QString StoredSettingValue(const TStoredSetting &setting)
{
    // Each call reads the store afresh, so a value written by another process since the last call
    // is seen.
    const TSettingsValues stored = Open_Reg_Location();
    const QString key = keyOf(setting);
    // A key stored with empty text yields an empty string, not the default; only a missing key
    // falls back.
    return stored.Contains(key) ? stored.Value(key).toString() : StoredSettingDefault(setting);
}

QString StoredSettingDefault(const TStoredSetting &setting)
{
    // The checker on this machine where it is installed: nothing leaves the
    // machine and nothing waits for a network.
    if (QLatin1String(setting.Name) == QLatin1String(Validator) && Local_Checker_Installed())
        return QLatin1String(kLocalValidatorSetting);
    return QString::fromLatin1(setting.Default);
}

// Returns an empty string when the value is acceptable, else a message naming the setting and the
// value.
QString StoredSettingProblem(const TStoredSetting &setting, const QString &value)
{
    // Read by every measurement: a device or a pipe would never end.
    if (QLatin1String(setting.Name) == QLatin1String(CaCertificates) && !value.isEmpty()
        && QFileInfo::exists(value) && !QFileInfo(value).isFile())
        return QStringLiteral("%1 takes a file of PEM certificates; \"%2\" is not a regular file")
            .arg(QLatin1String(setting.Name), value);
    if (QLatin1String(setting.Name) == QLatin1String(Url))
        return Brand_Url_Problem(value);
    if (QLatin1String(setting.Name) == QLatin1String(kProxySettingName))
        return ProxySettingProblem(value);
    if (!setting.Number)
        return {};
    bool numeric = false;
    // For SearchPause, "2000" passes; "-5" parses but is rejected as negative; "" and "abc" fail
    // to parse. All failures produce the message below.
    const int number = value.toInt(&numeric);
    if (numeric && number >= 0)
        return {};
    return QStringLiteral("%1 takes a whole number of 0 or more, not \"%2\"").arg(QLatin1String(setting.Name), value);
}

void StoreSetting(const TStoredSetting &setting, const QString &value)
{
    TSettingsChanges changes;
    // SetString makes the store read the value back as a string, including numbers such as the
    // pause.
    changes.SetString(keyOf(setting), value);
    // The store is one file: a secret in it is for its owner's eyes only.
    Write_Settings_Changes(changes, setting.Secret);
}

void UnsetSetting(const TStoredSetting &setting)
{
    TSettingsChanges changes;
    changes.Remove(keyOf(setting));
    // Removing the key makes later reads return the setting's default again.
    Write_Settings_Changes(changes);
}

// Each field is read separately, so one Load reads the store nine times.
TServiceSettings TServiceSettings::Load()
{
    TServiceSettings loaded;
    loaded.Validator = valueOf(SettingName::Validator);
    loaded.GoogleHost = valueOf(SettingName::GoogleHost);
    loaded.BingHost = valueOf(SettingName::BingHost);
    loaded.PopularityHost = valueOf(SettingName::PopularityHost);
    loaded.PopularityWord = valueOf(SettingName::PopularityWord);
    loaded.CaCertificates = valueOf(SettingName::CaCertificates);
    bool numeric = false;
    const int pause = valueOf(SettingName::SearchPause).toInt(&numeric);
    // An unusable stored pause leaves SearchPauseMs at the value TServiceSettings starts with.
    if (numeric && pause >= 0)
        loaded.SearchPauseMs = pause;
    loaded.DiagnosticFolder = valueOf(SettingName::DiagnosticFolder);
    loaded.NotificationService = valueOf(SettingName::NotificationService);
    return loaded;
}

QString StoredBrowserProgram()
{
    return valueOf(SettingName::Browser);
}

QString StoredInterfaceLanguageChoice()
{
    // The value as stored, not the setting's default.
    const TStoredSetting &setting = *FindStoredSetting(QString::fromLatin1(SettingName::InterfaceLanguage));
    // A missing key gives an invalid QVariant, whose toString() is empty, so absence and an empty
    // value both read as "".
    return Open_Reg_Location().Value(keyOf(setting)).toString().trimmed();
}

QString StoredInterfaceLanguage()
{
    const QString language = valueOf(SettingName::InterfaceLanguage);
    // An empty stored value falls back to English here as well, not only a missing one.
    return language.isEmpty() ? QStringLiteral("English") : language;
}
