#include "base/settings/monitored_projects.h"

#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"
#include "base/settings/settings_change_lock.h"
#include "base/settings/settings_file_update.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString PathValue(qsizetype index)
{
    return QStringLiteral("monitored") + QString::number(index);
}

QString TimeValue(qsizetype index)
{
    return QStringLiteral("monitored-time") + QString::number(index);
}

bool IsExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool SameFileOnDisk(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::unique_ptr<QSettings> OpenSettingsGroup()
{
    auto settings = Open_Reg_Location();
    settings->beginGroup(QString::fromLatin1(REG_SETTINGS_GROUP));
    return settings;
}

} // namespace

bool Same_Project_Path(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (a.compare(b, Qt::CaseInsensitive) != 0)
        return false;
    // Only letter case differs: one project unless both spellings exist as
    // separate files.
    return !(IsExistingFile(a) && IsExistingFile(b) && !SameFileOnDisk(a, b));
}

void TMonitoredProjects::Load()
{
    LoadUnlocked();
}

void TMonitoredProjects::LoadUnlocked()
{
    Items.clear();
    LastChecked.clear();

    const auto settings = OpenSettingsGroup();
    // Picks up what the other program wrote since this process last looked.
    settings->sync();

    QStringList items;
    QList<TDateTime> times;
    Warnings.clear();
    for (qsizetype i = 0; settings->contains(PathValue(i)); ++i) {
        const QString path = settings->value(PathValue(i)).toString();
        if (!IsExistingFile(path))
            continue;
        TDateTime checked = 0;
        if (settings->contains(TimeValue(i))) {
            const QVariant stored = settings->value(TimeValue(i));
            // One damaged value must not stop every command that reads the
            // list: the project counts as never measured, and the next stamp
            // or change writes a sound value over it.
            if (stored.typeId() != QMetaType::QByteArray || !DateTimeFromBinary(stored.toByteArray(), &checked)) {
                checked = 0;
                Warnings.append(QStringLiteral("%1: the value \"%2/%3\" is not a measuring time; \"%4\" counts as "
                                               "never measured")
                                    .arg(settings->fileName(), QLatin1String(REG_SETTINGS_GROUP), TimeValue(i), path));
            }
        }
        items.append(path);
        times.append(checked);
    }
    Items = items;
    LastChecked = times;
}

void TMonitoredProjects::Save()
{
    const auto settings = Open_Reg_Location();
    TSettingsChangeLock lock(settings->fileName());
    SaveUnlocked();
}

void TMonitoredProjects::SaveUnlocked()
{
    const QString group = QString::fromLatin1(REG_SETTINGS_GROUP) + u'/';
    TSettingsChanges changes;
    const qsizetype count = Items.size();
    for (qsizetype i = 0; i < count; ++i) {
        changes.SetString(group + PathValue(i), Items.at(i));
        changes.SetBytes(group + TimeValue(i), DateTimeToBinary(i < LastChecked.size() ? LastChecked.at(i) : 0));
    }
    // The entry left over after one removal; older ones beyond it are never
    // reached by Load, which stops at the first gap.
    changes.Remove(group + PathValue(count));
    changes.Remove(group + TimeValue(count));
    try {
        Write_Settings_Changes(changes);
    } catch (const TRegistryError& error) {
        throw TRegistryError(std::string("Cannot write the monitored projects: ") + error.what());
    }
}

int TMonitoredProjects::IndexOf(const QString& ProjectPath) const
{
    // An exact spelling wins over one that differs only in letter case.
    const int exact = int(Items.indexOf(ProjectPath));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < Items.size(); ++i) {
        if (Same_Project_Path(Items.at(i), ProjectPath))
            return i;
    }
    return -1;
}

bool TMonitoredProjects::IsMonitored(const QString& ProjectPath) const
{
    return IndexOf(ProjectPath) >= 0;
}

void TMonitoredProjects::AddMonitored(const QString& ProjectPath)
{
    const auto settings = Open_Reg_Location();
    TSettingsChangeLock lock(settings->fileName());
    LoadUnlocked();
    if (!IsMonitored(ProjectPath)) {
        Items.append(ProjectPath);
        LastChecked.append(0);
    }
    SaveUnlocked();
}

void TMonitoredProjects::RemoveMonitored(const QString& ProjectPath)
{
    const auto settings = Open_Reg_Location();
    TSettingsChangeLock lock(settings->fileName());
    LoadUnlocked();
    const int index = IndexOf(ProjectPath);
    if (index >= 0) {
        Items.removeAt(index);
        LastChecked.removeAt(index);
    }
    SaveUnlocked();
}

void TMonitoredProjects::UpdateMeasureTime(const QString& ProjectPath, TDateTime Now)
{
    const auto settings = Open_Reg_Location();
    TSettingsChangeLock lock(settings->fileName());
    LoadUnlocked();
    const int index = IndexOf(ProjectPath);
    if (index < 0)
        return;
    LastChecked[index] = Now;
    SaveUnlocked();
}

TMonitoredProjects& MonitoredProjects()
{
    static TMonitoredProjects instance;
    return instance;
}
