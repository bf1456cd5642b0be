#pragma once
// Project files (".pgwr"): what the user entered (the page, up to two
// competitors, four keywords with their colours, the engines of each family)
// as a small INI file. The same file holds the project's position history,
// which saving never touches.
#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>

#include "base/ini/ini_document.h"
#include "engine/model/engine_families.h"

inline constexpr char PROJECT_FILE_EXTENSION[] = "pgwr";

// Sections and keys of a project file.
inline constexpr char PROJECT_SECTION_WEB_PAGE[] = "Web Page";
inline constexpr char PROJECT_KEY_PAGE[] = "My web page address";
inline constexpr char PROJECT_KEY_COMPETITOR[] = "Competitor website %1"; // 1, 2
inline constexpr char PROJECT_SECTION_KEYWORDS[] = "Keywords";
inline constexpr char PROJECT_KEY_KEYWORD[] = "Keyword %1";               // 1 … 4
inline constexpr char PROJECT_SECTION_COLORS[] = "Colors";
inline constexpr char PROJECT_KEY_COLOR[] = "Color %1";                   // 1 … 4
inline constexpr char PROJECT_SECTION_ENGINES[] = "Search Engines";

inline constexpr int kProjectCompetitors = 2;
inline constexpr int kProjectKeywords = 4;

// Keyword swatch colours as 0x00BBGGRR, the form project files store.
using TSwatchColor = quint32;
inline constexpr std::array<TSwatchColor, kProjectKeywords> DEFAULT_KEYWORD_COLORS = {16772055, 13434828, 13559807,
                                                                                       16770815};

struct TProjectData {
    QString PageAddress;
    std::array<QString, kProjectCompetitors> Competitors;
    std::array<QString, kProjectKeywords> Keywords;
    std::array<TSwatchColor, kProjectKeywords> Colors = DEFAULT_KEYWORD_COLORS;
    TEngineSelections SelectedEngines; // indexed by TSearchEngine

    // A new project: no pages, no keywords, the default colours and each
    // family's default engine.
    static TProjectData New();
};

class TProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parts of a project a change names.
enum TProjectField : unsigned {
    pfPage = 1u << 0,
    pfCompetitors = 1u << 1,
    pfKeywords = 1u << 2,
    pfColor1 = 1u << 3, // pfColor1 << i for keyword box i
    pfEngines1 = 1u << 7, // pfEngines1 << family for a family's engines
};
constexpr unsigned Project_Engines_Field(TSearchEngine family)
{
    return pfEngines1 << unsigned(family);
}
inline constexpr unsigned kAllProjectFields = (1u << 10) - 1;

// The project in a parsed file. Missing or unreadable keys read as their
// defaults; when the file names no family's engines at all, each gets its
// default engine, but families the file names empty stay empty (no position
// is checked then).
TProjectData Read_Project(const TIniDocument &document);
// The project in a file; a missing or unreadable file reads as a file
// without keys.
TProjectData Load_Project_File(const QString &fileName);
// The same, but a file that exists and cannot be read (or is too large)
// raises TProjectFileError saying why.
TProjectData Read_Project_File(const QString &fileName);
// Why the file cannot be opened as a project ("Cannot read ...: ...", "it is
// not a project file: ..."): unreadable, too large, binary, or text without
// any section a project file has. Empty for a project file, an empty file
// and a missing one. The window opens nothing it names a problem for, so a
// damaged file is never saved over as if it were an empty project.
QString Project_File_Problem(const QString &fileName);

// Puts the named parts of the project into a parsed file: keys of boxes that
// are empty now are removed, a key whose value reads as wanted already is left
// as it is (so a long address or a quoted keyword survives a save that did not
// change it), and everything else in the file stays as it is.
void Write_Project(TIniDocument &document, const TProjectData &project, unsigned fields = kAllProjectFields);
// Saves the project into the file in one locked read-modify-write; the
// position history and every other section stay byte for byte. Throws
// TProjectFileError ("Unable to write to " and the file name, and why) on
// failure; the file is then as it was.
void Save_Project_File(const QString &fileName, const TProjectData &project);

// A family's selection as a project file keeps it, and back (comma text;
// empty items dropped).
QString Engine_Selection_Text(const QStringList &engines);
QStringList Engine_Selection_From_Text(const QString &text);

// "#RRGGBB" for a swatch colour, and back (false for anything else).
QString Swatch_Color_Name(TSwatchColor color);
bool Swatch_Color_From_Name(const QString &name, TSwatchColor &color);
