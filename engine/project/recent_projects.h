#pragma once
// The recently used projects: at most ten paths, most recent first, kept in
// the shared store's "MRU" group as "MRU1" … "MRU10", and rendered into the
// welcome page as a list of links.
#include <QString>
#include <QStringList>

inline constexpr int kMaxRecentProjects = 10;
inline constexpr char RECENT_PROJECTS_GROUP[] = "MRU";
// The welcome page's element that receives the list.
inline constexpr char RECENT_PROJECTS_ELEMENT_ID[] = "recentprojects";
// How the welcome page's links ask the main window to open a project:
// "pagewright:project?" followed by the percent-encoded path.
inline constexpr char RECENT_PROJECT_LINK_PREFIX[] = "pagewright:project?";

class TRecentProjects {
public:
    QStringList Items;

    // Puts the path at the top, moving it there when the list has it already
    // (letter case not counted), and keeps at most ten.
    void Add(const QString &projectPath);
    // Drops the path (letter case not counted).
    void Remove(const QString &projectPath);
    // Drops every path whose file no longer exists.
    void RemoveMissing();

    // The stored list (empty values skipped, at most ten).
    void Load();
    // Stores the list; positions beyond its length are removed.
    void Store() const;
};

// The welcome-page fragment of the list, from the template
// "Templates/recent projects.txt" of the data folder; the open project's name
// is in bold. Empty when the list is empty or the template fails.
QString Render_Recent_Projects(const QStringList &items, const QString &openProject);
QString Render_Recent_Projects(const QStringList &items, const QString &openProject, const QString &templateFile);

// The link that opens a project from the welcome page, and the path such a
// link names (empty when it is not one).
QString Recent_Project_Link(const QString &projectPath);
QString Project_Path_From_Link(const QString &link);
