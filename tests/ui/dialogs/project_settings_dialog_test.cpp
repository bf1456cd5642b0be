// The Project Settings dialog: tree and list built from the catalogue and the
// selections, ">>" and "<<", names the catalogue lacks, OK and Cancel.
#include "tests/ui/dialogs/dialog_test_support.h"

#include "ui/dialogs/project_settings_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class ProjectSettings : public DialogSandbox {
protected:
    void SetUp() override
    {
        DialogSandbox::SetUp();
        // The dialog reads the catalogue at sengines.ini in the sandbox's share folder. Every
        // expected tree and list in these tests comes from that catalogue: Google holds
        // google.com, google.co.uk and google.de; Bing holds bing.com and bing.de; Yahoo holds
        // search.yahoo.com and de.search.yahoo.com.
        dialog_ = std::make_unique<TFm_ProjectSettings>(nullptr, shareDir_ + "/data/sengines.ini");
        tree_ = dialog_->findChild<QTreeWidget *>("tvAllEngines");
        list_ = dialog_->findChild<QListWidget *>("lbSelectedEngines");
        // Failing here stops the test before any helper dereferences tree_ or list_.
        ASSERT_TRUE(tree_ && list_);
    }
    void TearDown() override
    {
        // The dialog and its widgets are destroyed before the sandbox is torn down.
        dialog_.reset();
        DialogSandbox::TearDown();
    }

    // Writes the three families' selections straight into SelectedEngines and then rebuilds the
    // tree and list, so the widgets show what was just written.
    void Open(const QStringList &google, const QStringList &bing, const QStringList &yahoo)
    {
        dialog_->SelectedEngines[seGoogle] = google;
        dialog_->SelectedEngines[seBing] = bing;
        dialog_->SelectedEngines[seYahoo] = yahoo;
        dialog_->ReloadSearchEngineTree(true, true);
    }

    // The tree as "Family: engine engine | Family: ..." and the list in order.
    QString Tree() const
    {
        // Builds one "Family: engine engine" entry per top-level item. A family with no children
        // gives just "Bing:", so an empty family reads "Bing: | Yahoo:".
        QStringList groups;
        for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
            QStringList engines{tree_->topLevelItem(g)->text(0) + ":"};
            for (int e = 0; e < tree_->topLevelItem(g)->childCount(); ++e)
                engines << tree_->topLevelItem(g)->child(e)->text(0);
            groups << engines.join(' ');
        }
        return groups.join(" | ");
    }
    QStringList List() const
    {
        QStringList items;
        for (int i = 0; i < list_->count(); ++i)
            items << list_->item(i)->text();
        return items;
    }

    void Add(int group, int engine)
    {
        // A negative engine index picks the family node itself, which lets a test press ">>" with
        // a family selected. The ASSERT below only returns from this helper, not from the calling
        // test.
        QTreeWidgetItem *node = engine < 0 ? tree_->topLevelItem(group) : tree_->topLevelItem(group)->child(engine);
        ASSERT_TRUE(node);
        tree_->setCurrentItem(node);
        dialog_->findChild<QPushButton *>("btnAdd")->click();
    }
    void Remove(const QString &name)
    {
        // Exactly one row with this exact text must exist. A missing or repeated name fails here
        // and the "<<" click is skipped.
        const auto found = list_->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list_->setCurrentItem(found.first());
        dialog_->findChild<QPushButton *>("btnRemove")->click();
    }

    std::unique_ptr<TFm_ProjectSettings> dialog_;
    QTreeWidget *tree_ = nullptr;
    QListWidget *list_ = nullptr;
};

TEST_F(ProjectSettings, SelectionsShowInCatalogueOrderAndUnknownNamesNowhere)
{
    // "Google.COM" matches the catalogue's google.com and is listed in the catalogue's spelling.
    // bing.example is not in the catalogue, so it shows in neither widget. The tree offers only
    // engines that are not selected.
    Open({"google.de", "Google.COM"}, {"bing.example"}, {});
    EXPECT_EQ(Tree(), "Google: google.co.uk | Bing: bing.com bing.de | Yahoo: search.yahoo.com de.search.yahoo.com");
    EXPECT_EQ(List(), (QStringList{"google.com", "google.de"}));
}

TEST_F(ProjectSettings, AddMovesAnEngineToItsFamilyAndRemovePutsItBack)
{
    Open({"google.com", "google.de"}, {"bing.com"}, {"search.yahoo.com"});
    Add(0, 0); // google.co.uk
    EXPECT_EQ(Tree(), "Google: | Bing: bing.de | Yahoo: de.search.yahoo.com");
    // The list keeps catalogue order, so google.co.uk lands between google.com and google.de.
    EXPECT_EQ(List(), (QStringList{"google.com", "google.co.uk", "google.de", "bing.com", "search.yahoo.com"}));
    // SelectedEngines instead appends the added name at the end.
    EXPECT_EQ(dialog_->SelectedEngines[seGoogle], (QStringList{"google.com", "google.de", "google.co.uk"}));

    // Each family keeps its position in the tree after an add, so index 1 is still Bing even
    // though Google is now empty.
    Add(1, 0); // bing.de: the middle family is Bing
    Add(2, 0); // de.search.yahoo.com: the third is Yahoo
    EXPECT_EQ(dialog_->SelectedEngines[seBing], (QStringList{"bing.com", "bing.de"}));
    EXPECT_EQ(dialog_->SelectedEngines[seYahoo], (QStringList{"search.yahoo.com", "de.search.yahoo.com"}));

    Remove("google.co.uk");
    // google.co.uk goes back under Google. Bing and Yahoo stay empty because both of their engines
    // were added above.
    EXPECT_EQ(Tree(), "Google: google.co.uk | Bing: | Yahoo:");
    EXPECT_EQ(dialog_->SelectedEngines[seGoogle], (QStringList{"google.com", "google.de"}));
    EXPECT_FALSE(List().contains("google.co.uk"));
}

TEST_F(ProjectSettings, AddWithAFamilyOrNothingSelectedDoesNothing)
{
    Open({"google.com"}, {}, {});
    const QString tree = Tree();
    // Pressing ">>" on each of the three family nodes must change nothing.
    for (int group = 0; group < 3; ++group)
        Add(group, -1);
    // With no current item, neither ">>" nor "<<" may do anything.
    tree_->setCurrentItem(nullptr);
    dialog_->findChild<QPushButton *>("btnAdd")->click();
    list_->setCurrentItem(nullptr);
    dialog_->findChild<QPushButton *>("btnRemove")->click();
    EXPECT_EQ(Tree(), tree);
    EXPECT_EQ(List(), QStringList{"google.com"});
    EXPECT_EQ(dialog_->SelectedEngines[seGoogle], QStringList{"google.com"});
    EXPECT_TRUE(dialog_->SelectedEngines[seBing].isEmpty());
}

// Removing the last engine says that no position will be checked; adding
// one takes the note away again.
TEST_F(ProjectSettings, WithoutEnginesTheDialogSaysNoPositionIsChecked)
{
    // The note is looked up before any selections are loaded, because it exists whatever the
    // selection holds.
    const QLabel *note = dialog_->findChild<QLabel *>("lblNoEngines");
    ASSERT_TRUE(note);
    Open({"google.com"}, {}, {});
    EXPECT_TRUE(note->isHidden());
    Remove("google.com");
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains("will not be checked"));
    // Child 0 of Bing is bing.com, since nothing from Bing was selected. An engine from any family
    // hides the note.
    Add(1, 0);
    EXPECT_TRUE(note->isHidden());
}

TEST_F(ProjectSettings, NamesCompareWithoutCaseAndRemoveTakesEveryCopy)
{
    Open({"GOOGLE.DE", "google.de", "google.com"}, {}, {});
    // The two spellings of google.de collapse into one row, shown in the catalogue's spelling and
    // order.
    EXPECT_EQ(List(), (QStringList{"google.com", "google.de"}));
    // Removing the single row deletes both "GOOGLE.DE" and "google.de" from the selection.
    // google.de then returns to the tree once.
    Remove("google.de");
    EXPECT_EQ(dialog_->SelectedEngines[seGoogle], QStringList{"google.com"});
    EXPECT_EQ(Tree().section(" | ", 0, 0), "Google: google.co.uk google.de");

    // Adding a name the selection already holds in other letters adds no copy.
    dialog_->SelectedEngines[seGoogle] = {"GOOGLE.CO.UK"};
    // Reloads after writing the selection directly, so the widgets follow the new value.
    dialog_->ReloadSearchEngineTree(false, true);
    Add(0, 0); // the tree still offers google.co.uk
    // The selection keeps its own spelling and gains no second entry.
    EXPECT_EQ(dialog_->SelectedEngines[seGoogle], QStringList{"GOOGLE.CO.UK"});
}

TEST_F(ProjectSettings, MissingCatalogueGivesEmptyFamiliesAndKeepsTheSelections)
{
    // root_ holds no such file. The dialog must still build its three families.
    TFm_ProjectSettings dialog(nullptr, root_ + "/no-such-catalogue.ini");
    dialog.SelectedEngines[seGoogle] = {"google.com"};
    dialog.ReloadSearchEngineTree(true, true);
    auto *tree = dialog.findChild<QTreeWidget *>("tvAllEngines");
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(tree->topLevelItem(g)->childCount(), 0);
    // With no catalogue no selected name can be matched, so the list stays empty.
    EXPECT_EQ(dialog.findChild<QListWidget *>("lbSelectedEngines")->count(), 0);
    // The stored selection is left untouched even though nothing of it is shown.
    EXPECT_EQ(dialog.SelectedEngines[seGoogle], QStringList{"google.com"});
}

// Needs nothing beyond the sandbox, because Execute_Project_Settings makes its own dialog.
class ExecuteProjectSettings : public DialogSandbox {};

TEST_F(ExecuteProjectSettings, OkReturnsTheChangedSelectionsAndCancelNothing)
{
    struct TCase {
        const char *button;
        bool move; // ">>" on google.co.uk first
        bool changed;
        QStringList google;
    };
    // Cancel after a move returns false and leaves the selection alone. OK without a move also
    // returns false, so the result reports a change, not which button closed the dialog. OK after
    // a move returns true, with google.co.uk appended.
    for (const TCase &c : {TCase{"btnCancel", true, false, {"google.com"}},
                           TCase{"btnOK", false, false, {"google.com"}},
                           TCase{"btnOK", true, true, {"google.com", "google.co.uk"}}}) {
        SCOPED_TRACE(std::string(c.button) + (c.move ? " after >>" : ""));
        TEngineSelections selections;
        selections[seGoogle] = {"google.com"};
        // A name the catalogue lacks must come back through OK exactly as it went in.
        selections[seBing] = {"bing.com", "bing.example"}; // the catalogue lacks bing.example
        // The callback receives the dialog that Execute_Project_Settings opens and drives it
        // before closing it with the chosen button.
        WhenModal<TFm_ProjectSettings>([&c](TFm_ProjectSettings *dialog) {
            if (c.move) {
                auto *tree = dialog->findChild<QTreeWidget *>("tvAllEngines");
                // Child 0 of Google is google.co.uk, because google.com is already selected.
                tree->setCurrentItem(tree->topLevelItem(0)->child(0));
                dialog->findChild<QPushButton *>("btnAdd")->click();
            }
            dialog->findChild<QPushButton *>(c.button)->click();
        });
        EXPECT_EQ(Execute_Project_Settings(nullptr, selections), c.changed);
        EXPECT_EQ(selections[seGoogle], c.google);
        EXPECT_EQ(selections[seBing], (QStringList{"bing.com", "bing.example"}));
        EXPECT_TRUE(selections[seYahoo].isEmpty());
    }
}

} // namespace
