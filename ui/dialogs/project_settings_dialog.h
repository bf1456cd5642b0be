#pragma once
// The Project Settings dialog: which engines of the search engine catalogue
// (engine/model/engine_catalogue.h) the project's position check uses.
//
// The tree on the left holds the three families, Google, Bing and Yahoo,
// with the catalogue's engines that are not selected; the list on the right
// holds the selected ones, grouped by family and in catalogue order. ">>"
// moves the engine chosen in the tree to the list, "<<" moves the list's
// chosen engine back. A selected engine the catalogue does not name stays
// selected without being shown. Engine names compare without regard to
// letter case, as domains do.
#include "engine/model/engine_catalogue.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TFm_ProjectSettings : public QDialog {
    Q_OBJECT
public:
    explicit TFm_ProjectSettings(QWidget *parent = nullptr, const QString &cataloguePath = Engine_Catalogue_Path());

    // The chosen engines of each family. The caller fills them, calls
    // ReloadSearchEngineTree(true, true) and reads them back after OK.
    TEngineSelections SelectedEngines; // indexed by TSearchEngine

    // Rebuilds the tree's engines and/or the list from the catalogue and the
    // three selections.
    void ReloadSearchEngineTree(bool MustRedrawTree, bool MustRedrawList);

    // The list's item height: 20 pixels at 96 per inch, scaled.
    static int Engine_Item_Height();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void btnAddClick();
    void btnRemoveClick();
    // The selection of the family at this position of the tree.
    QStringList &Group_Selection(int group);

    QString cataloguePath_;
    QTabWidget *pcSettings = nullptr;
    QWidget *tsEngines = nullptr;
    QLabel *lblAllEngines = nullptr;
    QTreeWidget *tvAllEngines = nullptr;
    QLabel *lblUsedEngines = nullptr;
    // Shown while no engine is used: then no position is checked.
    QLabel *lblNoEngines = nullptr;
    QListWidget *lbSelectedEngines = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    std::array<QTreeWidgetItem *, 3> groups_{};
};

// Runs the dialog modally over `parent` with the project's selections (one
// per family). After OK each selection that differs is replaced and the
// result is true; after Cancel nothing changes and the result is false.
bool Execute_Project_Settings(QWidget *parent, TEngineSelections &selections);
