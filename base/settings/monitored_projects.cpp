#include "base/settings/monitored_projects.h"

#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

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

QString KeyOf(const QString& name)
{
    return QString::fromLatin1(REG_SETTINGS_GROUP) + u'/' + name;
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

// Replaces the lists with the ones stored (see Load).
void ReadList(TMonitoredProjects& projects, const TSettingsValues& stored)
{
    projects.Items.clear();
    projects.LastChecked.clear();
    projects.Warnings.clear();
    for (qsizetype i = 0; stored.Contains(KeyOf(PathValue(i))); ++i) {
        const QString path = stored.Value(KeyOf(PathValue(i))).toString();
        if (!IsExistingFile(path))
            continue;
        TDateTime checked = 0;
        if (stored.Contains(KeyOf(TimeValue(i)))) {
            const QVariant time = stored.Value(KeyOf(TimeValue(i)));
            // One damaged value must not stop every command that reads the
            // list: the project counts as never measured, and the next stamp
            // or change writes a sound value over it.
            if (time.typeId() != QMetaType::QByteArray || !DateTimeFromBinary(time.toByteArray(), &checked)) {
                checked = 0;
                projects.Warnings.append(QStringLiteral("%1: the value \"%2\" is not a measuring time; \"%3\" counts "
                                                        "as never measured")
                                             .arg(Settings_File_Name(), KeyOf(TimeValue(i)), path));
            }
        }
        projects.Items.append(path);
        projects.LastChecked.append(checked);
    }
}

// The changes that store the lists over the stored ones.
void WriteList(const TMonitoredProjects& projects, TSettingsChanges& changes)
{
    const qsizetype count = projects.Items.size();
    for (qsizetype i = 0; i < count; ++i) {
        changes.SetString(KeyOf(PathValue(i)), projects.Items.at(i));
        changes.SetBytes(KeyOf(TimeValue(i)),
                         DateTimeToBinary(i < projects.LastChecked.size() ? projects.LastChecked.at(i) : 0));
    }
    // The entry left over after one removal; older ones beyond it are never
    // reached by Load, which stops at the first gap.
    changes.Remove(KeyOf(PathValue(count)));
    changes.Remove(KeyOf(TimeValue(count)));
}

// Changes the store, naming the list in the error when that fails.
void ChangeStore(const std::function<void(const TSettingsValues&, TSettingsChanges&)>& change)
{
    try {
        Change_Settings(change);
    } catch (const TRegistryError& error) {
        throw TRegistryError(std::string("Cannot write the monitored projects: ") + error.what());
    }
}

// Reloads the lists, lets `edit` change them (it returns whether to save) and
// saves them, all under the store's lock: no other program's change can
// come between the read and the write.
void ChangeList(TMonitoredProjects& projects, const std::function<bool(TMonitoredProjects&)>& edit)
{
    ChangeStore([&](const TSettingsValues& stored, TSettingsChanges& changes) {
        ReadList(projects, stored);
        if (edit(projects))
            WriteList(projects, changes);
    });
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
    ReadList(*this, Open_Reg_Location());
}

void TMonitoredProjects::Save()
{
    ChangeStore([this](const TSettingsValues&, TSettingsChanges& changes) { WriteList(*this, changes); });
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
    ChangeList(*this, [&](TMonitoredProjects& projects) {
        if (!projects.IsMonitored(ProjectPath)) {
            projects.Items.append(ProjectPath);
            projects.LastChecked.append(0);
        }
        return true;
    });
}

void TMonitoredProjects::RemoveMonitored(const QString& ProjectPath)
{
    ChangeList(*this, [&](TMonitoredProjects& projects) {
        const int index = projects.IndexOf(ProjectPath);
        if (index >= 0) {
            projects.Items.removeAt(index);
            projects.LastChecked.removeAt(index);
        }
        return true;
    });
}

void TMonitoredProjects::UpdateMeasureTime(const QString& ProjectPath, TDateTime Now)
{
    ChangeList(*this, [&](TMonitoredProjects& projects) {
        const int index = projects.IndexOf(ProjectPath);
        if (index < 0)
            return false;
        projects.LastChecked[index] = Now;
        return true;
    });
}

TMonitoredProjects& MonitoredProjects()
{
    static TMonitoredProjects instance;
    return instance;
}
