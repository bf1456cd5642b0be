/*
 * Holds the current project's file, modified flag and report flag, and changes them only when
 * opening, saving or clearing succeeds. Open checks and loads the file before dropping working
 * directories, and Save writes before rebinding.
 */
#include "engine/project/project_document.h"

#include <QFileInfo>

#include "base/files/working_directory.h"

TProjectData TProjectDocument::Clear()
{
    Project_File.clear();
    Project_Modified = false;
    HasCreatedReport = false;
    return TProjectData::New();
}

TProjectData TProjectDocument::Open(const QString &file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    // A problem found here throws before any field or working directory has changed.
    if (const QString problem = Project_File_Problem(path); !problem.isEmpty())
        throw TProjectFileError(problem.toStdString());
    TProjectData project = Load_Project_File(path);
    Remove_Working_Directorys();
    Project_File = path;
    Project_Modified = false;
    HasCreatedReport = Find_Project_Working_Directory(Project_File);
    // Without a working directory of its own the project starts with a fresh one.
    if (!HasCreatedReport)
        Reset_Working_Directory();
    return project;
}

void TProjectDocument::Save(const QString &target, const TProjectData &project)
{
    Save_Project_File(target, project);
    Project_File = QFileInfo(target).absoluteFilePath();
    Project_Modified = false;
    // Only a project that already has a report ties its working directory to the new file.
    if (HasCreatedReport)
        Lock_Working_Directory(Project_File);
}

QString TProjectDocument::Caption(const QString &title) const
{
    // completeBaseName drops only the last suffix, so "/p/Shop.v2.pwp" becomes "Shop.v2 - "
    // followed by the title.
    return Project_File.isEmpty() ? title : QFileInfo(Project_File).completeBaseName() + QStringLiteral(" - ") + title;
}
