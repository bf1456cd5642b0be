#pragma once
// The folders the program works with: its data folder, the temporary folder,
// the per-user application data folder that holds the report working
// directories, and the user's documents.

#include <QString>

// The program's data folder (templates, report assets, catalogue), with a
// trailing "/". Resolved in this order: the PAGEWRIGHT_DATA_DIR environment
// variable, the installed share/pagewright beside the executable's prefix
// (../share/pagewright from the executable's folder, then the folder set with
// Set_Installed_Data_Folder), the copy of share/ that the build tree makes.
QString Get_Application_Path();

// Where the installed data folder lies as seen from the folder of a program
// that is not installed in bin/ (the analysis program, in libexec/pagewright/:
// "../../share/pagewright"). Set once at start-up, before any look-up.
void Set_Installed_Data_Folder(const QString& fromExecutableFolder);

// The system's temporary folder, with a trailing "/".
QString Get_Temp_Directory();

// The folder that holds the working directories, with a trailing "/":
// <generic data location>/Tallowby/Pagewright/Reports/, created with all
// missing parents when asked for. Once the temporary fallback is on, it is a
// private per-user folder inside the temporary folder instead, or empty when
// that folder is not safe to use (not ours, or writable by others).
QString Get_App_Data_Directory();

// The user's documents folder (no trailing "/"). Throws std::runtime_error
// when it cannot be resolved.
QString GetDocumentsPath();

// The temporary fallback: switched on when the data location is unknown or
// creating a working directory there failed, and kept for the rest of the run.
bool Temporary_Fallback_Is_On();
void Switch_On_Temporary_Fallback();
// Forgets the fallback (a fresh run; used by tests).
void Reset_Temporary_Fallback();

// Appends "/" unless the path already ends with one.
QString With_Trailing_Slash(const QString& path);
// Removes trailing "/" characters, keeping a lone root "/".
QString Without_Trailing_Slash(const QString& path);
