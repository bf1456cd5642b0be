/*
 * Applies command-line project options to a TProjectData in the order they were given. Competitors
 * and keyword boxes each keep a counter that starts at -1. The first --competitor or --keyword
 * therefore clears the project's whole list, and later ones fill the slots from 0 onward. A
 * --color refers back to the keyword box set most recently. The first option that does not fit
 * stops the loop with a message, and the options before it stay applied.
 */
#include "cli/project_inputs.h"

const std::vector<TCliOption> &ProjectInputOptions()
{
    static const std::vector<TCliOption> options = {{"--page", true},   {"--competitor", true}, {"--keyword", true},
                                                    {"--color", true},  {"--google", true},     {"--bing", true},
                                                    {"--yahoo", true}};
    return options;
}

QString ApplyProjectInputs(const TCliArguments &arguments, TProjectData &project)
{
    int competitors = -1; // none given yet
    int keywords = -1;
    for (const TCliArgument &option : arguments.Options) {
        const QString &name = option.Name;
        const QString &value = option.Value;
        if (name == u"--page") {
            project.PageAddress = value.trimmed();
        } else if (name == u"--competitor") {
            // Clearing happens before the empty check, so a single empty --competitor leaves the
            // project with no competitors.
            if (competitors < 0) {
                project.Competitors.fill(QString());
                competitors = 0;
            }
            if (value.trimmed().isEmpty())
                continue;
            // Empty values never take a slot, so only a non-empty value beyond the last slot is
            // refused.
            if (competitors == kProjectCompetitors)
                return QStringLiteral("at most two competitors");
            project.Competitors[size_t(competitors++)] = value.trimmed();
        } else if (name == u"--keyword") {
            if (keywords < 0) {
                project.Keywords.fill(QString());
                keywords = 0;
            }
            // Unlike competitors, an empty keyword value still takes a box.
            if (keywords == kProjectKeywords)
                return QStringLiteral("at most four keyword boxes");
            project.Keywords[size_t(keywords++)] = value;
        } else if (name == u"--color") {
            // keywords counts the boxes set by this call, so -1 or 0 means no --keyword came
            // before. After two --keyword options the colour goes to box 1.
            if (keywords <= 0)
                return QStringLiteral("--color follows the --keyword it colours");
            TSwatchColor color;
            if (!Swatch_Color_From_Name(value, color))
                return QStringLiteral("colours are written #RRGGBB, not \"%1\"").arg(value);
            project.Colors[size_t(keywords - 1)] = color;
        } else if (name == u"--google") {
            project.SelectedGoogleEngines = Engine_Selection_From_Text(value);
        } else if (name == u"--bing") {
            project.SelectedBingEngines = Engine_Selection_From_Text(value);
        } else if (name == u"--yahoo") {
            project.SelectedYahooEngines = Engine_Selection_From_Text(value);
        }
    }
    return {};
}
