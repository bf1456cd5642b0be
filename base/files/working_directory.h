#pragma once
// Report working directories: "VODER0_____TRe_<n>" folders in the application
// data directory, each optionally tied to a saved project by a "project"
// marker file. The state below is process-wide and used from the user
// interface thread only.

#include <QString>
#include <QStringList>

inline constexpr char WORKING_DIRECTORY_PREFIX[] = "VODER0_____TRe_";
inline constexpr char PROJECT_MARKER_FILE_NAME[] = "project";
// Pagewright's own entries inside a working directory: the lock a run holds
// while it uses the folder, the folder a run writes its report into until the
// report is complete, and the marker that tells a "Report_Files" folder (or a
// staging folder) Pagewright made from one of someone else's.
inline constexpr char WORKING_DIRECTORY_LOCK_FILE_NAME[] = ".pagewright.lock";
inline constexpr char STAGING_FOLDER_NAME[] = ".pagewright-staging";
inline constexpr char OWN_FOLDER_MARKER_FILE_NAME[] = ".pagewright";
// Create_Working_Directory gives up once this many indexes were used.
inline constexpr int MAX_WORKING_DIRECTORY_ENTRIES = 10001;

// The current working directory without a trailing "/"; empty when none.
QString Get_Working_Directory();

// The working directories this run has used, by index; an empty entry for an
// index that was skipped because another project owns it.
const QStringList& Working_Directory_List();

// Picks and creates a fresh working directory and makes it current. An index
// whose folder exists already is left alone (it may hold the report of
// another run), unless it belongs to a project file that no longer exists.
bool Create_Working_Directory();

// Why the last Create_Working_Directory or Create_Directory failed: the folder
// and the system's reason, as "folder: reason".
QString Working_Directory_Error();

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

// Makes `directory`, which another process of this program made or found
// (the analysis program), the current working directory, and counts it among
// this run's (when it is one of the numbered folders), so that it is removed
// at the end unless a project owns it.
void Adopt_Working_Directory(const QString& directory);

// Forgets the current working directory.
void Reset_Working_Directory();

// Deletes this run's working directories that no project owns and forgets
// them all.
void Remove_Working_Directorys();

// True when `folder` is a real folder (not a link) holding the marker above.
bool Folder_Is_Ours(const QString& folder);

// Creates `folder` (with its parents) and leaves the marker in it; false with
// the system's reason.
bool Make_Own_Folder(const QString& folder, QString& reason);

// The project path a marker names (its first line), empty when unreadable.
QString Read_Project_Marker(const QString& directory);
