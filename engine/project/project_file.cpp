/*
 * Maps a TProjectData to and from the sections of a parsed INI document, and wraps that mapping in
 * whole-file load, checked read, problem check and save. Read_Project fills each field from its
 * key and falls back to defaults for absent keys. Write_Project touches only the keys its field
 * mask names, and rewrites a key only when the stored value reads differently, so other sections
 * and unchanged values keep their bytes. Save_Project_File runs Write_Project inside
 * TIniFile::Update. Swatch colours are held as 0x00BBGGRR integers and convert to and from
 * "#RRGGBB" names.
 */
#include "engine/project/project_file.h"

#include <QFile>
#include <QFileInfo>

#include "base/ini/ini_file.h"
#include "base/text/comma_text.h"
#include "base/text/string_helpers.h"
#include "engine/model/engine_catalogue.h"

namespace {

// Fills the single %1 of a pattern, so key(PROJECT_KEY_KEYWORD, 2) gives "Keyword 2". Callers pass
// i + 1, so keys are 1-based while array slots are 0-based.
QString key(const char *pattern, int number)
{
    return QString::fromLatin1(pattern).arg(number);
}

const QString webPage = QString::fromLatin1(PROJECT_SECTION_WEB_PAGE);
const QString keywordsSection = QString::fromLatin1(PROJECT_SECTION_KEYWORDS);
const QString colorsSection = QString::fromLatin1(PROJECT_SECTION_COLORS);
const QString enginesSection = QString::fromLatin1(PROJECT_SECTION_ENGINES);

// A box: written when it holds text (unless it reads so already), removed
// when it was emptied.
void writeBox(TIniDocument &document, const QString &section, const QString &name, const QString &text)
{
    // An emptied box deletes its key rather than storing an empty value, so a missing key is what
    // marks the box as empty in the file. The comparison uses the text as read back, so a stored
    // form that reads as the same text is not rewritten.
    if (text.isEmpty())
        document.DeleteKey(section, name);
    else if (!document.ValueExists(section, name) || document.ReadString(section, name, {}) != text)
        document.WriteString(section, name, Ini_Value_Text(text));
}

} // namespace

TProjectData TProjectData::New()
{
    // Starts from the member defaults (empty texts, DEFAULT_KEYWORD_COLORS). Each family listed in
    // Engine_Families then gets a one-item selection holding its DefaultDomain.
    TProjectData project;
    for (const TEngineFamily &family : Engine_Families)
        project.SelectedEngines[family.Engine] = QStringList{QLatin1String(family.DefaultDomain)};
    return project;
}

QString Engine_Selection_Text(const QStringList &engines)
{
    return CommaTextJoin(engines);
}

QStringList Engine_Selection_From_Text(const QString &text)
{
    // removeAll drops blank items, such as a stray one between two commas or one an empty value
    // may split into, so no selection ever holds an empty engine name.
    QStringList engines = CommaTextSplit(text);
    engines.removeAll(QString());
    return engines;
}

TProjectData Read_Project(const TIniDocument &document)
{
    TProjectData project;
    // Missing keys fall back to the QString() default and read as empty boxes.
    project.PageAddress = document.ReadString(webPage, QString::fromLatin1(PROJECT_KEY_PAGE), QString());
    for (int i = 0; i < kProjectCompetitors; ++i)
        project.Competitors[size_t(i)] = document.ReadString(webPage, key(PROJECT_KEY_COMPETITOR, i + 1), QString());
    for (int i = 0; i < kProjectKeywords; ++i) {
        project.Keywords[size_t(i)] = document.ReadString(keywordsSection, key(PROJECT_KEY_KEYWORD, i + 1), QString());
        // A missing colour key falls back to that slot's default colour.
        const int color = document.ReadInteger(colorsSection, key(PROJECT_KEY_COLOR, i + 1),
                                               int(DEFAULT_KEYWORD_COLORS[size_t(i)]));
        // Masking clears the top byte, so a stored integer with high bits set still gives a 24-bit
        // colour. For example, -1 reads as 0x00FFFFFF.
        project.Colors[size_t(i)] = TSwatchColor(color) & 0x00FFFFFFu;
    }
    // The INI reader has taken off the pair of quotes the writer added. A
    // file that names no family at all (an old or hand-made one) gets the
    // defaults; one whose families were all emptied keeps them empty.
    bool anyNamed = false;
    for (TSearchEngine family : Engine_Display_Order) {
        const QString name = QLatin1String(Engine_Family(family).IniName);
        // ValueExists tells an absent key from a present but empty one, which the rule below
        // depends on.
        anyNamed |= document.ValueExists(enginesSection, name);
        project.SelectedEngines[family] = Engine_Selection_From_Text(document.ReadString(enginesSection, name, {}));
    }
    if (!anyNamed)
        project.SelectedEngines = TProjectData::New().SelectedEngines;
    return project;
}

TProjectData Load_Project_File(const QString &fileName)
{
    return Read_Project(TIniFile(fileName).Read());
}

TProjectData Read_Project_File(const QString &fileName)
{
    try {
        // ReadChecked reports failure by throwing IniFileError. Rethrowing it as TProjectFileError
        // with the same message lets callers catch a single error type.
        return Read_Project(TIniFile(fileName).ReadChecked());
    } catch (const IniFileError &error) {
        throw TProjectFileError(error.what());
    }
}

QString Project_File_Problem(const QString &fileName)
{
    const TIniFile file(fileName);
    // The INI layer's own complaint (unreadable, too large) comes first. The remaining checks read
    // the raw bytes themselves.
    if (const QString problem = file.ReadProblem(); !problem.isEmpty())
        return problem;
    QFile raw(fileName);
    // A missing file is no problem: it opens as a new, empty project.
    if (!raw.exists())
        return {};
    if (!raw.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read \"%1\": %2").arg(fileName, raw.errorString());
    const QByteArray bytes = raw.readAll();
    // Any NUL byte marks the file as binary.
    if (bytes.contains('\0'))
        return QStringLiteral("it is not a project file: it holds binary data");
    // A file holding nothing but whitespace also counts as an empty project.
    if (bytes.trimmed().isEmpty())
        return {};
    const TIniDocument document = file.Read();
    const QStringList known = {webPage, keywordsSection, colorsSection, enginesSection};
    // One recognised section is enough. Known names match regardless of letter case, while the
    // "Monitoring Set " prefix must match exactly. A file holding only "[Other]" falls through to
    // the message below.
    for (int s = 0; s < document.SectionCount(); ++s) {
        const QString name = document.SectionNameAt(s);
        if (known.contains(name, Qt::CaseInsensitive) || name.startsWith(QLatin1String("Monitoring Set ")))
            return {};
    }
    return QStringLiteral("it is not a project file: it has none of the sections a project file has");
}

void Write_Project(TIniDocument &document, const TProjectData &project, unsigned fields)
{
    if (fields & pfPage)
        writeBox(document, webPage, QString::fromLatin1(PROJECT_KEY_PAGE), project.PageAddress);
    if (fields & pfCompetitors)
        for (int i = 0; i < kProjectCompetitors; ++i)
            writeBox(document, webPage, key(PROJECT_KEY_COMPETITOR, i + 1), project.Competitors[size_t(i)]);
    if (fields & pfKeywords)
        for (int i = 0; i < kProjectKeywords; ++i)
            writeBox(document, keywordsSection, key(PROJECT_KEY_KEYWORD, i + 1), project.Keywords[size_t(i)]);
    // The colour loop runs over all four slots but tests one bit per slot: slot i = 2 checks
    // pfColor1 << 2, which is bit 5. Both sides are masked to 24 bits, so a stored value that
    // differs only in its top byte is left alone.
    for (int i = 0; i < kProjectKeywords; ++i) {
        const QString name = key(PROJECT_KEY_COLOR, i + 1);
        const int color = int(project.Colors[size_t(i)] & 0x00FFFFFFu);
        if ((fields & (pfColor1 << i))
            && (!document.ValueExists(colorsSection, name)
                || (document.ReadInteger(colorsSection, name, -1) & 0x00FFFFFF) != color))
            document.WriteInteger(colorsSection, name, color);
    }
    // In display order: a new file gets the keys "Google", "Bing", "Yahoo" in that order.
    for (TSearchEngine family : Engine_Display_Order) {
        // Project_Engines_Field shifts pfEngines1 by the family's value. kAllProjectFields sets
        // bits 0 to 9, which covers the page, competitor, keyword and colour bits and the first
        // three engine bits.
        if (!(fields & Project_Engines_Field(family)))
            continue;
        const QString name = QLatin1String(Engine_Family(family).IniName);
        const QStringList &selection = project.SelectedEngines[family];
        // The lists are compared as parsed, so a stored value that splits to the same engines in
        // the same order is not rewritten. QuotifyForIni wraps the comma text in the quotes that
        // the reader strips again.
        if (!document.ValueExists(enginesSection, name)
            || Engine_Selection_From_Text(document.ReadString(enginesSection, name, {})) != selection)
            document.WriteString(enginesSection, name, QuotifyForIni(Engine_Selection_Text(selection)));
    }
}

void Save_Project_File(const QString &fileName, const TProjectData &project)
{
    try {
        // Uses the default mask, so every part of the project is written. The lambda captures the
        // project by reference, which is fine because Update calls it before returning.
        TIniFile(fileName).Update([&](TIniDocument &document) { Write_Project(document, project); });
    } catch (const IniFileError &error) {
        // Builds a message of the form "Unable to write to x.pgwr (reason)", with the INI error's
        // text inside the parentheses.
        throw TProjectFileError(QStringLiteral("Unable to write to %1").arg(fileName).toStdString() + " ("
                                + error.what() + ")");
    }
}

QString Swatch_Color_Name(TSwatchColor color)
{
    // Red is the low byte. For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33, so
    // the name is "#996633".
    const int red = int(color & 0xFF), green = int((color >> 8) & 0xFF), blue = int((color >> 16) & 0xFF);
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool Swatch_Color_From_Name(const QString &name, TSwatchColor &color)
{
    if (name.size() != 7 || !name.startsWith(u'#'))
        return false;
    // Checking each character by hand means only six plain hex digits pass, whatever forms toUInt
    // itself would tolerate.
    for (QChar c : QStringView(name).sliced(1))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    bool ok = false;
    const uint rgb = name.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Swaps the outer bytes back into BGR order: "#996633" gives rgb 0x996633 and color
    // 0x00336699. On any false return, color is left unchanged.
    color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}
