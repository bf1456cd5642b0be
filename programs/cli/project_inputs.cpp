#include "programs/cli/project_inputs.h"

namespace {

const QStringList &ProjectInputOptionNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TCliOption &option : ProjectInputOptions())
            list.append(QLatin1String(option.Name));
        return list;
    }();
    return names;
}

} // namespace

const std::vector<TCliOption> &ProjectInputOptions()
{
    static const std::vector<TCliOption> options = {{"--page", true},   {"--competitor", true}, {"--keyword", true},
                                                    {"--color", true},  {"--google", true},     {"--bing", true},
                                                    {"--yahoo", true}};
    return options;
}

QString ApplyProjectInputs(const TCliArguments &arguments, TProjectData &project, unsigned *fields)
{
    int competitors = -1; // none given yet
    int keywords = -1;
    unsigned named = 0;
    for (const TCliArgument &option : arguments.Options) {
        const QString &name = option.Name;
        const QString &value = option.Value;
        if (!ProjectInputOptionNames().contains(name))
            continue;
        if (value.contains(u'\r') || value.contains(u'\n'))
            return QStringLiteral("%1 takes one line; the value holds a line break").arg(name);
        if (value.trimmed().size() > TIniDocument::MaxValueLength)
            return QStringLiteral("%1 takes at most %2 characters").arg(name).arg(TIniDocument::MaxValueLength);
        if (name == u"--page") {
            named |= pfPage;
            project.PageAddress = value.trimmed();
        } else if (name == u"--competitor") {
            named |= pfCompetitors;
            if (competitors < 0) {
                project.Competitors.fill(QString());
                competitors = 0;
            }
            if (value.trimmed().isEmpty())
                continue;
            if (competitors == kProjectCompetitors)
                return QStringLiteral("at most two competitors");
            project.Competitors[size_t(competitors++)] = value.trimmed();
        } else if (name == u"--keyword") {
            named |= pfKeywords;
            if (keywords < 0) {
                project.Keywords.fill(QString());
                keywords = 0;
            }
            if (keywords == kProjectKeywords)
                return QStringLiteral("at most four keyword boxes");
            project.Keywords[size_t(keywords++)] = value;
        } else if (name == u"--color") {
            if (keywords <= 0)
                return QStringLiteral("--color follows the --keyword it colours");
            TSwatchColor color;
            if (!Swatch_Color_From_Name(value, color))
                return QStringLiteral("colours are written #RRGGBB, not \"%1\"").arg(value);
            project.Colors[size_t(keywords - 1)] = color;
            named |= pfColor1 << (keywords - 1);
        } else {
            // "--google", "--bing", "--yahoo": a family's engines.
            for (const TEngineFamily &family : Engine_Families)
                if (name.mid(2) == QStringView(family.Name)) {
                    project.SelectedEngines[family.Engine] = Engine_Selection_From_Text(value);
                    named |= Project_Engines_Field(family.Engine);
                }
        }
    }
    if (fields)
        *fields = named;
    return {};
}
