#pragma once
// Every value a user may set without a window: the branding, the interface
// language, and every outside address and pacing the programs use, so that
// the main program, the tray program and the command line all read the same
// values and a machine without a desktop can be set up from a terminal.
//
// The values live in the shared store (reg_location.h): the language at its
// root, everything else in the group "Settings".
#include <QString>
#include <QStringList>

#include <vector>

struct TStoredSetting {
    const char *Name;     // the value's name in the store
    const char *Group;    // "" for the store's root
    const char *Default;  // what a program uses while nothing is stored
    const char *Help;     // one line for the command line's help
    bool Secret;          // never shown in a listing
    bool Number = false;  // a whole number, 0 or more
};

// Every known setting, in the order a listing shows them.
const std::vector<TStoredSetting> &StoredSettings();
// The setting of that name (exact spelling), or nullptr.
const TStoredSetting *FindStoredSetting(const QString &name);

// The stored value, or the setting's default when none is stored.
QString StoredSettingValue(const TStoredSetting &setting);
// What applies while nothing is stored: `Default`, except for the validator,
// which is "local" where the local checker is installed.
QString StoredSettingDefault(const TStoredSetting &setting);
// Why `value` cannot be stored for the setting; empty when it can.
QString StoredSettingProblem(const TStoredSetting &setting, const QString &value);
// Throw TRegistryError when the store cannot be written. Storing a secret
// makes the store readable by its owner only.
void StoreSetting(const TStoredSetting &setting, const QString &value);
void UnsetSetting(const TStoredSetting &setting);

// Names of the settings of this table that the programs read.
namespace SettingName {
inline constexpr char Logo[] = "logo";
inline constexpr char Brand[] = "brand";
inline constexpr char Url[] = "url";
inline constexpr char InterfaceLanguage[] = "InterfaceLanguage";
inline constexpr char Validator[] = "validator";
inline constexpr char GoogleHost[] = "google-host";
inline constexpr char BingHost[] = "bing-host";
inline constexpr char PopularityHost[] = "popularity-host";
inline constexpr char PopularityWord[] = "popularity-word";
inline constexpr char CaCertificates[] = "ca-certificates";
inline constexpr char SearchPause[] = "search-pause";
inline constexpr char DiagnosticFolder[] = "diagnostic-folder";
inline constexpr char NotificationService[] = "notification-service";
inline constexpr char Browser[] = "browser";
}

// The validator setting's two kinds of value: the checker on this machine,
// and the online service used where that is not installed.
inline constexpr char kLocalValidatorSetting[] = "local";
inline constexpr char kOnlineValidatorDefault[] = "http://validator.w3.org/check";

// The outside addresses and the search pacing as the programs use them.
struct TServiceSettings {
    QString Validator;           // "local", or the markup validator's check address
    QString GoogleHost;          // host searches of the main Google domain go to
    QString BingHost;            // host every Bing search goes to
    QString PopularityHost;      // the popularity service; empty: no look-ups
    QString PopularityWord;      // the word shared with it (a secret)
    QString CaCertificates;      // a PEM file of extra trusted certificates
    int SearchPauseMs = 2000;    // pause between two searches of one worker
    QString DiagnosticFolder;    // where fetched result pages are kept, if it exists
    QString NotificationService; // the news service; empty: no request

    // The stored values, defaults where none is stored.
    static TServiceSettings Load();
};

// The stored browser program for analyses; empty: look for chromium on PATH.
QString StoredBrowserProgram();

// The stored interface language; "English" when none is stored.
QString StoredInterfaceLanguage();
// The stored interface language as chosen; empty when none is stored (a
// first start, which follows the user's locale: Start_Interface_Language).
QString StoredInterfaceLanguageChoice();
