/*
 * Turns the page, competitor, keyword, colour and engine options into a TProjectData.
 * IsProjectInputOption picks these options out, TProjectInputs::Apply handles one at a time in
 * command-line order and records which project fields were named, and ApplyProjectInputs drives it
 * and stops at the first problem.
 */
#include "programs/cli/project_inputs.h"

const std::vector<TCliOption> &ProjectInputOptions()
{
    // Built once in a static, so callers may keep the returned reference.
    static const std::vector<TCliOption> options = {{"--page", true},   {"--competitor", true}, {"--keyword", true},
                                                    {"--color", true},  {"--google", true},     {"--bing", true},
                                                    {"--yahoo", true}};
    return options;
}

bool IsProjectInputOption(const QString &name)
{
    for (const TCliOption &option : ProjectInputOptions())
        if (name == QLatin1String(option.Name))
            return true;
    return false;
}

// The line-break and length rules apply only to values meant for a project file. Length is
// measured after trimming, so surrounding spaces do not count.
QString TProjectInputs::Apply(const TCliArgument &option)
{
    const QString &name = option.Name;
    const QString &value = option.Value;
    if (FValues == TProjectInputValues::ProjectFile) {
        if (value.contains(u'\r') || value.contains(u'\n'))
            return QStringLiteral("%1 takes one line; the value holds a line break").arg(name);
        if (value.trimmed().size() > TIniDocument::MaxValueLength)
            return QStringLiteral("%1 takes at most %2 characters").arg(name).arg(TIniDocument::MaxValueLength);
    }
    if (name == u"--page") {
        FFields |= pfPage;
        FProject.PageAddress = value.trimmed();
    } else if (name == u"--competitor") {
        FFields |= pfCompetitors;
        // A negative FCompetitors means no --competitor has been seen yet; the first one clears
        // both slots, so the given competitors replace the project's. For example, A,B with
        // --competitor C gives C and an empty slot, and --competitor "" clears both and adds
        // nothing.
        if (FCompetitors < 0) {
            FProject.Competitors.fill(QString());
            FCompetitors = 0;
        }
        if (value.trimmed().isEmpty())
            return {};
        if (FCompetitors == kProjectCompetitors)
            return QStringLiteral("at most two competitors");
        FProject.Competitors[size_t(FCompetitors++)] = value.trimmed();
    } else if (name == u"--keyword") {
        FFields |= pfKeywords;
        // Keywords replace the project's in the same way, but an empty keyword still takes a box,
        // and the text is stored untrimmed.
        if (FKeywords < 0) {
            FProject.Keywords.fill(QString());
            FKeywords = 0;
        }
        if (FKeywords == kProjectKeywords)
            return QStringLiteral("at most four keyword boxes");
        FProject.Keywords[size_t(FKeywords++)] = value;
    } else if (name == u"--color") {
        // A colour belongs to the keyword given most recently, slot FKeywords-1, and its field bit
        // is pfColor1 shifted by that index: after two keywords it sets pfColor1 << 1.
        if (FKeywords <= 0)
            return QStringLiteral("--color follows the --keyword it colours");
        TSwatchColor color;
        if (!Swatch_Color_From_Name(value, color))
            return QStringLiteral("colours are written #RRGGBB, not \"%1\"").arg(value);
        FProject.Colors[size_t(FKeywords - 1)] = color;
        FFields |= pfColor1 << (FKeywords - 1);
    } else {
        // "--google", "--bing", "--yahoo": a family's engines.
        for (const TEngineFamily &family : Engine_Families)
            if (name.mid(2) == QStringView(family.Name)) {
                FProject.SelectedEngines[family.Engine] = Engine_Selection_From_Text(value);
                FFields |= Project_Engines_Field(family.Engine);
            }
    }
    return {};
}

// Options that are not project inputs, such as --monitor, are skipped. The first problem is
// returned and fields is left untouched; it is filled only on success, and only when a pointer is
// given.
QString ApplyProjectInputs(const TCliArguments &arguments, TProjectInputValues values, TProjectData &project,
                           unsigned *fields)
{
    TProjectInputs inputs(project, values);
    for (const TCliArgument &option : arguments.Options) {
        if (!IsProjectInputOption(option.Name))
            continue;
        const QString problem = inputs.Apply(option);
        if (!problem.isEmpty())
            return problem;
    }
    if (fields)
        *fields = inputs.Fields();
    return {};
}
