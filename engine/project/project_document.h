#pragma once
// The project one works on and its life: a new project bound to no file, a
// project opened from or saved to its file, whether its inputs changed since,
// and whether it has a report in its working directory. The window keeps its
// boxes and dialogs; what happens to the project itself is decided here.
#include <QString>

#include "engine/project/project_file.h"

class TProjectDocument {
public:
    // The project file's full path; empty for a new, unsaved project.
    QString Project_File;
    // The inputs changed since the project was opened or saved.
    bool Project_Modified = false;
    // An analysis has produced (or the opened project has) a report in the
    // working directory.
    bool HasCreatedReport = false;

    // Forgets the file and the report: a new project, whose inputs are returned.
    TProjectData Clear();
    // Opens `file` (an existing file): its inputs are returned, the project is
    // bound to it, unmodified, and has a report when the file has a working
    // directory (which becomes the current one; otherwise none is current).
    TProjectData Open(const QString &file);
    // Writes `project` into `target` and binds the project to it, unmodified;
    // a report made for it is tied to the file. Throws TProjectFileError and
    // changes nothing when the file cannot be written.
    void Save(const QString &target, const TProjectData &project);
    // The window caption: the file's name without extension + " - " + `title`,
    // or `title` alone for a new project.
    QString Caption(const QString &title) const;
};
