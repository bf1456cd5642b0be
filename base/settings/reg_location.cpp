/*
 * Finds the shared settings file and builds reads and locked changes on top of the INI file layer.
 * A read parses the file afresh. A change runs the caller's callback on the document as it stands
 * under the lock and applies the changes only when there are some. INI errors are rethrown as
 * TRegistryError.
 */
#include "base/settings/reg_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/ini/ini_file.h"
#include "base/settings/registry_error.h"

QString Settings_File_Name()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
           + QLatin1String(REG_ORGANIZATION) + u'/' + QLatin1String(REG_APPLICATION) + QStringLiteral(".conf");
}

TSettingsValues Open_Reg_Location()
{
    return TSettingsValues(TIniFile(Settings_File_Name()).Read());
}

void Change_Settings(const std::function<void(const TSettingsValues &stored, TSettingsChanges &changes)> &change,
                     bool secret)
{
    const QString fileName = Settings_File_Name();
    // Creates the folder first so that the update can create a missing file.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TIniUpdateOptions options;
    // A store made now may receive a secret later: private from the start.
    options.OwnerOnly = secret || !QFileInfo::exists(fileName);
    try {
        Update_Ini_File(
            fileName,
            [&](TIniDocument &document) {
                TSettingsChanges changes;
                change(TSettingsValues(document), changes);
                // Returning false tells the update that there is nothing to write.
                if (changes.IsEmpty())
                    return false;
                changes.ApplyTo(document);
                return true;
            },
            options);
    } catch (const IniFileError &error) {
        throw TRegistryError(error.what());
    }
}

void Write_Settings_Changes(const TSettingsChanges &changes, bool secret)
{
    if (changes.IsEmpty())
        return;
    // The callback ignores what is stored and copies the given changes. The early return above
    // avoids taking the lock for nothing.
    Change_Settings([&](const TSettingsValues &, TSettingsChanges &toWrite) { toWrite = changes; }, secret);
}
