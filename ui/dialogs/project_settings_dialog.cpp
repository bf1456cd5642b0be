/*
 * Builds the Project Settings dialog: a tree of engine families holding the catalogue's unselected
 * engines, a list of the selected ones, and two buttons that move one engine between them.
 * SelectedEngines is the state everything works on: the add and remove handlers edit it, then
 * ReloadSearchEngineTree rebuilds the tree's engines, the list, or both from the catalogue file
 * and those selections. Execute_Project_Settings copies the project's selections in, fills both
 * views, runs the dialog modally and copies back only the families that differ. Retranslate sets
 * every text at construction and again on each language change.
 */
#include "ui/dialogs/project_settings_dialog.h"

#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/dialog_text_table.h"
#include "ui/scaling/display_scaling.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Designed client size at 96 pixels per inch.
constexpr int DESIGN_WIDTH = 553;
constexpr int DESIGN_HEIGHT = 420;
// Minimum height of a selected-engine row before scaling; Engine_Item_Height scales it and the
// delegate below applies it.
constexpr int DESIGN_ITEM_HEIGHT = 20;

// Membership ignores letter case, so "Example.com" counts as already present when the list holds
// "example.com".
bool Holds(const QStringList &selection, const QString &name)
{
    return selection.contains(name, Qt::CaseInsensitive);
}

// The list's rows are of the fixed scaled height, or higher when the font
// needs it.
class TEngineItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the larger of the style's height and the fixed height: a style asking for 17 against a
    // fixed 20 gives 20, and a large font needing 26 gives 26.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), TFm_ProjectSettings::Engine_Item_Height()));
        return size;
    }
};

// The caption says what the button does; the arrow shows which way the
// engine moves.
void Set_Button(QPushButton *button, const QString &caption, const QString &name, const QString &hint)
{
    button->setText(caption);
    button->setAccessibleName(name);
    button->setToolTip(hint);
}

} // namespace

int TFm_ProjectSettings::Engine_Item_Height()
{
    return DefAdjust(DESIGN_ITEM_HEIGHT);
}

// The selection is not loaded here: the caller fills SelectedEngines and calls
// ReloadSearchEngineTree(true, true), as Execute_Project_Settings does.
TFm_ProjectSettings::TFm_ProjectSettings(QWidget *parent, const QString &cataloguePath)
    : QDialog(parent), cataloguePath_(cataloguePath)
{
    setObjectName(QStringLiteral("Fm_ProjectSettings"));

    pcSettings = new QTabWidget(this);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    tsEngines = new QWidget;
    tsEngines->setObjectName(QStringLiteral("tsEngines"));

    tvAllEngines = new QTreeWidget(tsEngines);
    tvAllEngines->setObjectName(QStringLiteral("tvAllEngines"));
    tvAllEngines->setHeaderHidden(true);
    tvAllEngines->setColumnCount(1);
    tvAllEngines->setSelectionMode(QAbstractItemView::SingleSelection);
    tvAllEngines->setUniformRowHeights(true);
    // One top-level node per family, made once and kept for the dialog's life, so reloads replace
    // only their engine children and can keep each family's expanded state.
    for (size_t group = 0; group < groups_.size(); ++group) {
        // The families' names are names, never translated.
        groups_[group] = new QTreeWidgetItem(tvAllEngines, {ENGINE_INI_NAMES[group]});
        groups_[group]->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    lblAllEngines = Buddy_Label(tvAllEngines, tsEngines);
    lblAllEngines->setObjectName(QStringLiteral("lblAllEngines"));

    lbSelectedEngines = new QListWidget(tsEngines);
    lbSelectedEngines->setObjectName(QStringLiteral("lbSelectedEngines"));
    lbSelectedEngines->setSelectionMode(QAbstractItemView::SingleSelection);
    lbSelectedEngines->setItemDelegate(new TEngineItemDelegate(lbSelectedEngines));
    lblUsedEngines = Buddy_Label(lbSelectedEngines, tsEngines);
    lblUsedEngines->setObjectName(QStringLiteral("lblUsedEngines"));

    lblNoEngines = new QLabel(tsEngines);
    lblNoEngines->setObjectName(QStringLiteral("lblNoEngines"));
    lblNoEngines->setWordWrap(true);
    lblNoEngines->setHidden(true);

    btnAdd = new QPushButton(tsEngines);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRemove = new QPushButton(tsEngines);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    for (QPushButton *button : {btnAdd, btnRemove})
        button->setMinimumWidth(DefAdjust(44));
    connect(btnAdd, &QPushButton::clicked, this, &TFm_ProjectSettings::btnAddClick);
    connect(btnRemove, &QPushButton::clicked, this, &TFm_ProjectSettings::btnRemoveClick);

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnAdd);
    moves->addWidget(btnRemove);
    moves->addStretch();

    auto *engines = new QGridLayout(tsEngines);
    engines->setContentsMargins(DefAdjust(12), DefAdjust(12), DefAdjust(12), DefAdjust(12));
    engines->setHorizontalSpacing(DefAdjust(10));
    engines->addWidget(lblAllEngines, 0, 0);
    engines->addWidget(lblUsedEngines, 0, 2);
    engines->addWidget(tvAllEngines, 1, 0);
    engines->addLayout(moves, 1, 1);
    engines->addWidget(lbSelectedEngines, 1, 2);
    engines->addWidget(lblNoEngines, 2, 0, 1, 3);
    // The tree and the list share the extra width equally, the button column keeps its own width,
    // and row 1 takes all the extra height.
    engines->setColumnStretch(0, 1);
    engines->setColumnStretch(2, 1);
    engines->setRowStretch(1, 1);
    // Left to right as the controls stand, the list after the buttons.
    setTabOrder(tvAllEngines, btnAdd);
    setTabOrder(btnAdd, btnRemove);
    setTabOrder(btnRemove, lbSelectedEngines);
    pcSettings->addTab(tsEngines, QString());

    // OK must accept the dialog, because Execute_Project_Settings copies the selections back only
    // on QDialog::Accepted.
    QDialogButtonBox *buttons = Ok_Cancel_Buttons(this, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(DefAdjust(10), DefAdjust(10), DefAdjust(10), DefAdjust(10));
    layout->addWidget(pcSettings, 1);
    layout->addWidget(buttons);

    // Must follow Ok_Cancel_Buttons, since Retranslate writes the texts of btnOK and btnCancel.
    Retranslate();
    resize(DefAdjust(DESIGN_WIDTH), DefAdjust(DESIGN_HEIGHT));
}

void TFm_ProjectSettings::Retranslate()
{
    setWindowTitle(DialogText(TDialogText::strProjectSettingsCaption));
    pcSettings->setAccessibleName(windowTitle());
    pcSettings->setTabText(pcSettings->indexOf(tsEngines), DialogText(TDialogText::strProjectSettingsEnginesTab));
    Set_Label(lblAllEngines, DialogText(TDialogText::strProjectSettingsAllEngines));
    Set_Label(lblUsedEngines, DialogText(TDialogText::strProjectSettingsUsedEngines));
    lblNoEngines->setText(DialogText(TDialogText::strProjectSettingsNoEngines));
    const QString add = DialogText(TDialogText::strProjectSettingsAdd);
    const QString remove = DialogText(TDialogText::strProjectSettingsRemove);
    // The arrow goes only into the visible caption; the accessible name is the bare word.
    Set_Button(btnAdd, add + QStringLiteral(" \u2192"), add, DialogText(TDialogText::strProjectSettingsAddHint));
    Set_Button(btnRemove, QStringLiteral("\u2190 ") + remove, remove,
               DialogText(TDialogText::strProjectSettingsRemoveHint));
    btnOK->setText(DialogText(TDialogText::strDialogOK));
    btnCancel->setText(DialogText(TDialogText::strDialogCancel));
}

void TFm_ProjectSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

// Tree position and family index can differ: the position is mapped through Engine_Display_Order
// before SelectedEngines is indexed.
QStringList &TFm_ProjectSettings::Group_Selection(int group)
{
    // The tree shows the families in display order.
    return SelectedEngines[Engine_Display_Order[size_t(group)]];
}

// Either part can be kept: adding redraws only the list, because the moved tree item is deleted
// directly, while removing redraws both.
void TFm_ProjectSettings::ReloadSearchEngineTree(bool MustRedrawTree, bool MustRedrawList)
{
    if (MustRedrawList)
        lbSelectedEngines->clear();
    // A missing catalogue reads as three empty families.
    const std::array<TCatalogueFamily, 3> catalogue = ReadEngineCatalogue(cataloguePath_);
    for (size_t group = 0; group < groups_.size(); ++group) {
        QTreeWidgetItem *node = groups_[group];
        // Saved before the children are touched and restored after, so a reload leaves each family
        // folded or unfolded as the user had it.
        const bool expanded = node->isExpanded();
        if (MustRedrawTree)
            qDeleteAll(node->takeChildren());
        const QStringList &selection = Group_Selection(int(group));
        // Walks the catalogue's domains in order, so the list shows selected engines in catalogue
        // order rather than in the order they were added; a selected name the catalogue lacks is
        // placed in neither view.
        for (const QString &engine : catalogue[group].Domains) {
            if (!Holds(selection, engine)) {
                if (MustRedrawTree)
                    new QTreeWidgetItem(node, {engine});
            } else if (MustRedrawList) {
                lbSelectedEngines->addItem(engine);
            }
        }
        node->setExpanded(expanded);
    }
    // Follows the selections themselves, so a selection naming only engines missing from the
    // catalogue still hides the label while the list is empty.
    lblNoEngines->setVisible(std::all_of(SelectedEngines.begin(), SelectedEngines.end(),
                                         [](const QStringList &selection) { return selection.isEmpty(); }));
}

// The guard refuses a family node, which has no parent, and a current item that is not selected.
void TFm_ProjectSettings::btnAddClick()
{
    QTreeWidgetItem *node = tvAllEngines->currentItem();
    // Only an engine moves; a family's own node has no parent.
    if (!node || !node->parent() || !node->isSelected())
        return;
    // The family is found from the parent node's position in the tree, which Group_Selection then
    // maps to its selection.
    const int group = tvAllEngines->indexOfTopLevelItem(node->parent());
    QStringList &selection = Group_Selection(group);
    const QString engine = node->text(0);
    // A case-insensitive duplicate is not appended again, yet the tree item is still removed.
    if (!Holds(selection, engine))
        selection.append(engine);
    delete node;
    ReloadSearchEngineTree(false, true);
}

// List items carry only the engine name, so the name is removed from every family's selection, and
// both views are rebuilt because the engine returns to the tree.
void TFm_ProjectSettings::btnRemoveClick()
{
    QListWidgetItem *item = lbSelectedEngines->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString engine = item->text();
    // Every copy goes: a list that named it twice must not keep showing it.
    for (int group = 0; group < int(groups_.size()); ++group)
        Group_Selection(group).removeIf(
            [&engine](const QString &name) { return name.compare(engine, Qt::CaseInsensitive) == 0; });
    ReloadSearchEngineTree(true, true);
}

// Uses the default catalogue path, and fills both views only after SelectedEngines is set, because
// the constructor leaves them empty.
bool Execute_Project_Settings(QWidget *parent, TEngineSelections &selections)
{
    TFm_ProjectSettings dialog(parent);
    dialog.SelectedEngines = selections;
    dialog.ReloadSearchEngineTree(true, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    bool changed = false;
    for (size_t family = 0; family < selections.size(); ++family) {
        // Compares whole lists in order, so removing and re-adding an engine reports a change: [a,
        // b] becomes [b, a] after b is re-added.
        if (selections[family] != dialog.SelectedEngines[family]) {
            selections[family] = dialog.SelectedEngines[family];
            changed = true;
        }
    }
    return changed;
}
