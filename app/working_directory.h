#pragma once
// Report working directories: "VODER0_____TRe_<n>" folders in the application
// data directory, each optionally tied to a saved project by a "project"
// marker file. The state below is process-wide and used from the user
// interface thread only.

#include <QString>
#include <QStringList>

inline constexpr char WORKING_DIRECTORY_PREFIX[] = "VODER0_____TRe_";
inline constexpr char PROJECT_MARKER_FILE_NAME[] = "project";
// Create_Working_Directory gives up once this many indexes were used.
inline constexpr int MAX_WORKING_DIRECTORY_ENTRIES = 10001;

// The current working directory without a trailing "/"; empty when none.
QString Get_Working_Directory();

// The working directories this run has used, by index; an empty entry for an
// index that was skipped because another project owns it.
const QStringList& Working_Directory_List();

// Picks and creates a fresh working directory and makes it current.
bool Create_Working_Directory();

// Makes the working directory owned by `projectFile` current; false (and the
// current directory unchanged) when there is none.
bool Find_Project_Working_Directory(const QString& projectFile);

// Ties the current working directory to `projectFile`. Failures are ignored.
void Lock_Working_Directory(const QString& projectFile);

// True when `directory` holds a marker naming a project file that exists.
bool Working_Directory_Is_Locked(const QString& directory);

// Uses `directory` (created one level deep if missing) as the current
// working directory; on failure the current directory becomes empty.
bool Create_Directory(const QString& directory);

// Forgets the current working directory.
void Reset_Working_Directory();

// Deletes this run's working directories that no project owns and forgets
// them all.
void Remove_Working_Directorys();

// The project path a marker names (its first line), empty when unreadable.
QString Read_Project_Marker(const QString& directory);
