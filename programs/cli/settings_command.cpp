/*
 * Implements the settings command over the stored-settings table. With no operand it lists every
 * setting, with NAME it prints one value, with NAME VALUE it validates and stores, and with
 * --unset NAME it removes the stored value. Names are resolved by FindStoredSetting. Values are
 * checked by StoredSettingProblem and, for the interface language, against AvailableLanguages
 * before StoreSetting runs. Secret settings go through shown(), so a stored value is masked both
 * in the listing and in single reads. A TRegistryError thrown while storing or removing becomes a
 * message and CliInputError.
 */
#include "programs/cli/settings_command.h"

#include "base/lang/language.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/cli_usage.h"
#include "base/settings/registry_error.h"
#include "base/settings/reg_location.h"
#include "base/settings/stored_settings.h"

namespace {

constexpr TCliUsage kUsage{"settings", "Usage: pagewright-cli settings [NAME [VALUE]] | --unset NAME\n"};

// The help lists the settings from the same table the programs read.
const char *helpText()
{
    // The help is built once by an immediately called lambda. The settings table, the language
    // names and the settings file path are read at that first call only.
    static const QByteArray help = [] {
        QString text = QStringLiteral(
            "Shows and changes the settings every Pagewright program reads: the main\n"
            "window, the tray monitor and pagewright-cli. Options given to a command\n"
            "for one run win over what is stored here.\n"
            "\n"
            "  settings               lists every setting, one NAME=VALUE line each (a\n"
            "                         setting with nothing stored shows its default)\n"
            "  settings NAME          prints the setting's value\n"
            "  settings NAME VALUE    stores VALUE\n"
            "  settings --unset NAME  removes the stored value: the default applies again\n"
            "\n"
            "The word shared with the popularity service is a secret: it is never shown\n"
            "(\"********\" stands for a stored word) and, once stored, the settings file is\n"
            "readable by its owner only.\n"
            "\n"
            "Settings:\n");
        for (const TStoredSetting &setting : StoredSettings()) {
            // A negative field width left-aligns the name and pads it to 20 characters, so "brand"
            // is followed by 15 spaces, then two more before the help text.
            text += QStringLiteral("  %1  %2").arg(QLatin1String(setting.Name), -20).arg(QLatin1String(setting.Help));
            // A setting whose default is empty gets no "(default ...)" suffix.
            if (const QString fallback = StoredSettingDefault(setting); !fallback.isEmpty())
                text += QStringLiteral(" (default %1)").arg(fallback);
            text += u'\n';
        }
        text += QStringLiteral("\nLanguages: %1\n").arg(AvailableLanguages().join(QStringLiteral(", ")));
        text += QStringLiteral(
            "\n"
            "Where: %1\n"
            "\n"
            "Examples:\n"
            "  pagewright-cli settings brand \"Acme Web\"\n"
            "  pagewright-cli settings bing-host 127.0.0.1:8080\n"
            "  pagewright-cli settings --unset bing-host\n"
            "\n"
            "Exit status: 0 done, 1 wrong usage or an unknown name, 2 when the settings\n"
            "cannot be written.\n")
                    .arg(Settings_File_Name());
        return kUsage.Help(text);
    }();
    return help.constData();
}

// Only a non-empty secret value is masked, so an empty one prints as empty rather than as
// asterisks.
QString shown(const TStoredSetting &setting)
{
    const QString value = StoredSettingValue(setting);
    return setting.Secret && !value.isEmpty() ? QStringLiteral("********") : value;
}

int runSettings(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(args, {{"--unset", true}}, arguments);
    if (!error.isEmpty())
        return kUsage.Refuse(streams.err, error);
    const QStringList &operands = arguments.Operands;
    const bool unset = arguments.Has("--unset");
    // With --unset, no operand may follow and the option may appear only once; without it, up to
    // two operands (NAME VALUE) are allowed. For example, "--unset a b" and "a b c" are both
    // refused as too many arguments.
    if (operands.size() > (unset ? 0 : 2) || arguments.Values("--unset").size() > 1)
        return kUsage.Refuse(streams.err, QStringLiteral("too many arguments"));

    if (!unset && operands.isEmpty()) {
        QString listing;
        // Values are escaped, so a value containing a line break still yields a single NAME=VALUE
        // line.
        for (const TStoredSetting &setting : StoredSettings())
            listing += QLatin1String(setting.Name) + u'=' + CliEscapeLine(shown(setting)) + u'\n';
        CliWrite(streams.out, listing);
        return CliSuccess;
    }

    // With --unset, the name is the option's value, otherwise the first operand; both paths share
    // the lookup below.
    const QString name = unset ? arguments.Value("--unset") : operands.front();
    const TStoredSetting *setting = FindStoredSetting(name);
    // An unknown name is refused as a usage error before anything is read or written.
    if (!setting)
        return kUsage.Refuse(streams.err, QStringLiteral("unknown setting \"%1\"").arg(name));
    if (!unset && operands.size() == 1) {
        CliWrite(streams.out, CliEscapeLine(shown(*setting)) + u'\n');
        return CliSuccess;
    }
    // Only the write paths are inside the try; the listing and single reads above are not guarded
    // here.
    try {
        if (unset) {
            UnsetSetting(*setting);
        } else {
            // The setting's own rule runs before the language check, so a value that fails both
            // reports the rule's problem.
            const QString problem = StoredSettingProblem(*setting, operands[1]);
            if (!problem.isEmpty())
                return kUsage.Refuse(streams.err, problem);
            // An empty language value skips the list check. The comparison ignores case, so a
            // value that differs from a listed language only in case passes.
            if (name == QLatin1String(SettingName::InterfaceLanguage) && !operands[1].isEmpty()
                && !AvailableLanguages().contains(operands[1], Qt::CaseInsensitive))
                return kUsage.Refuse(streams.err, QStringLiteral("no language \"%1\" (there are: %2)")
                                               .arg(operands[1], AvailableLanguages().join(QStringLiteral(", "))));
            // The value is stored as typed, not in the case of the listed language it matched.
            StoreSetting(*setting, operands[1]);
        }
    } catch (const TRegistryError &failure) {
        // The exception's what() text is converted with fromStdString, which reads it as UTF-8.
        CliWrite(streams.err, QStringLiteral("pagewright-cli settings: %1\n").arg(QString::fromStdString(failure.what())));
        return CliInputError;
    }
    return CliSuccess;
}

} // namespace

TCliCommand SettingsCommand()
{
    return {"settings", "list, show and change the stored settings", helpText, runSettings};
}
