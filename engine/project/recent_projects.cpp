/*
 * Keeps the recent-project list in memory as Items, stores it as numbered values in the settings
 * group, and renders it as welcome-page HTML. Add and Remove match paths regardless of letter
 * case. Load and Store round-trip the list through MRU1 to MRU10. Each rendered item carries a
 * link from Recent_Project_Link, which Project_Path_From_Link turns back into a path.
 */
#include "engine/project/recent_projects.h"

#include <QFileInfo>
#include <QUrl>

#include "engine/project/project_text_table.h"
#include "base/files/app_paths.h"
#include "base/settings/reg_location.h"
#include "base/template/simple_template_engine.h"

namespace {

QString valueName(int number)
{
    return QStringLiteral("MRU%1").arg(number);
}

} // namespace

void TRecentProjects::Add(const QString &projectPath)
{
    // Walking backwards keeps removeAt from shifting entries not yet visited. Every
    // case-insensitive duplicate goes, and then the caller's spelling is put first: [a, B, c] plus
    // "b" gives [b, a, c].
    for (qsizetype i = Items.size() - 1; i >= 0; --i)
        if (Items[i].compare(projectPath, Qt::CaseInsensitive) == 0)
            Items.removeAt(i);
    Items.prepend(projectPath);
    // Drops the oldest entries once the list is longer than kMaxRecentProjects.
    while (Items.size() > kMaxRecentProjects)
        Items.removeLast();
}

void TRecentProjects::Remove(const QString &projectPath)
{
    Items.removeIf([&](const QString &path) { return path.compare(projectPath, Qt::CaseInsensitive) == 0; });
}

void TRecentProjects::RemoveMissing()
{
    // isFile is false for a folder as well, so a path that now names a directory is dropped too.
    Items.removeIf([](const QString &path) { return !QFileInfo(path).isFile(); });
}

void TRecentProjects::Load()
{
    Items.clear();
    const TSettingsValues stored = Open_Reg_Location();
    const QString group = QLatin1String(RECENT_PROJECTS_GROUP) + u'/';
    // Gaps close up on load: with MRU1 and MRU3 set and MRU2 empty, Items holds two paths.
    for (int i = 1; i <= kMaxRecentProjects; ++i) {
        const QString path = stored.Value(group + valueName(i)).toString();
        if (!path.isEmpty())
            Items.append(path);
    }
}

void TRecentProjects::Store() const
{
    const QString group = QLatin1String(RECENT_PROJECTS_GROUP) + u'/';
    TSettingsChanges changes;
    // Every slot from 1 to 10 is touched, so a list shorter than before clears the stale values
    // after its end.
    for (int i = 1; i <= kMaxRecentProjects; ++i) {
        if (i <= Items.size())
            changes.SetString(group + valueName(i), Items[i - 1]);
        else
            changes.Remove(group + valueName(i));
    }
    Write_Settings_Changes(changes);
}

QString Recent_Project_Link(const QString &projectPath)
{
    // toPercentEncoding keeps unreserved characters and "/" as they are and encodes the rest of
    // the UTF-8 bytes. For example, "C:/My Files/a.pgwr" becomes "C%3A/My%20Files/a.pgwr".
    return QLatin1String(RECENT_PROJECT_LINK_PREFIX) + QString::fromLatin1(QUrl::toPercentEncoding(projectPath, "/"));
}

QString Project_Path_From_Link(const QString &link)
{
    if (!link.startsWith(QLatin1String(RECENT_PROJECT_LINK_PREFIX)))
        return {};
    // Decodes the part after the prefix, so any link carrying the prefix yields a path.
    return QUrl::fromPercentEncoding(link.mid(int(qstrlen(RECENT_PROJECT_LINK_PREFIX))).toUtf8());
}

QString Render_Recent_Projects(const QStringList &items, const QString &openProject)
{
    return Render_Recent_Projects(items, openProject,
                                  Get_Application_Path() + QStringLiteral("Templates/recent projects.txt"));
}

QString Render_Recent_Projects(const QStringList &items, const QString &openProject, const QString &templateFile)
{
    // An empty list returns before the template is read.
    if (items.isEmpty())
        return {};
    try {
        TSimpleTemplateEngine engine;
        engine.SetVariable(QStringLiteral("strOpenRecentProjects"), ProjectText(TProjectText::strOpenRecentProjects).toHtmlEscaped());
        engine.SetVariable(QStringLiteral("projectcount"), QString::number(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString number = QString::number(i + 1);
            // The link is percent-encoded, so it stands in an attribute (or a
            // script string) as it is.
            engine.SetVariable(QStringLiteral("projectlink") + number, Recent_Project_Link(items[i]));
            QString name = QFileInfo(items[i]).completeBaseName().toHtmlEscaped();
            // Unlike Add, this match is exact, letter case included.
            if (items[i] == openProject)
                name = QStringLiteral("<b>") + name + QStringLiteral("</b>");
            engine.SetVariable(QStringLiteral("projectname") + number, name);
        }
        engine.LoadTemplateFromFile(templateFile);
        return engine.Execute();
    } catch (const std::exception &) {
        return {};
    }
}
