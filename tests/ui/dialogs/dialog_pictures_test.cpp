// The dialogs as users see and hear them: every control a keyboard can reach
// has a name for screen readers, the content fits the starting size, and each
// dialog is drawn to a PNG (in PW_REPORT_PNG_DIR, else the build tree's
// dialog-pictures folder) for a person to look at. The same tests run once
// more at QT_SCALE_FACTOR=2 for the 200 percent pictures.
#include "tests/support/settings_sandbox.h"

#include "ui/about/about_box.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/project_settings_dialog.h"
#include "base/lang/language.h"
#include "ui/scaling/display_scaling.h"
#include "base/settings/general_settings.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

class DialogPictures : public SettingsSandbox {
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        // The build tree's data folder: the real catalogue, languages and icon.
        hadDataDir_ = qEnvironmentVariableIsSet("PAGEWRIGHT_DATA_DIR");
        savedDataDir_ = qgetenv("PAGEWRIGHT_DATA_DIR");
        qputenv("PAGEWRIGHT_DATA_DIR", PW_BUILD_SHARE_DIR);
        GeneralSettings() = TGeneralSettings();
    }
    void TearDown() override
    {
        LoadInterfaceLanguage(ENGLISH_LANGUAGE);
        QCoreApplication::sendPostedEvents();
        if (hadDataDir_)
            qputenv("PAGEWRIGHT_DATA_DIR", savedDataDir_);
        else
            qunsetenv("PAGEWRIGHT_DATA_DIR");
        SettingsSandbox::TearDown();
    }

    static QString PictureFolder()
    {
        const QString chosen = qEnvironmentVariable("PW_REPORT_PNG_DIR");
        return chosen.isEmpty() ? QStringLiteral(PW_BINARY_DIR "/dialog-pictures") : chosen;
    }

    // Shows `dialog`, checks that its content fits the size it is designed
    // for (at 96 pixels per inch) and saves its picture as <name>@<ratio>x.png.
    static void Picture(QWidget *dialog, const QString &name, QSize designed)
    {
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_LE(dialog->minimumSizeHint().width(), DefAdjust(designed.width())) << name.toStdString();
        EXPECT_LE(dialog->minimumSizeHint().height(), DefAdjust(designed.height())) << name.toStdString();
        EXPECT_EQ(dialog->size(), QSize(DefAdjust(designed.width()), DefAdjust(designed.height())))
            << name.toStdString();
        const QPixmap picture = dialog->grab();
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(QDir().mkpath(PictureFolder()));
        const QString file =
            QStringLiteral("%1/%2@%3x.png").arg(PictureFolder(), name).arg(picture.devicePixelRatio());
        EXPECT_TRUE(picture.save(file)) << file.toStdString();
    }

    // The controls of the window that take the keyboard focus but have no
    // name for a screen reader to say.
    static std::string Nameless(QWidget *dialog)
    {
        QStringList nameless;
        for (QWidget *control : dialog->findChildren<QWidget *>()) {
            if (control->window() != dialog || control->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
                nameless << QStringLiteral("%1 (%2)").arg(control->objectName(),
                                                          QLatin1String(control->metaObject()->className()));
        }
        return nameless.join(", ").toStdString();
    }

private:
    QByteArray savedDataDir_;
    bool hadDataDir_ = false;
};

TEST_F(DialogPictures, OptionsInEnglishAndGerman)
{
    for (const char *language : {"English", "German"}) {
        ASSERT_TRUE(LoadInterfaceLanguage(language));
        QCoreApplication::sendPostedEvents();
        TFm_Options dialog;
        const QString suffix = language == QLatin1String("English") ? "" : "-de";
        EXPECT_EQ(Nameless(&dialog), "") << language;
        // The name is the label without its mnemonic marker.
        EXPECT_EQ(dialog.findChild<QComboBox *>("cbxLanguages")->accessibleName(),
                  QString::fromUtf8(suffix.isEmpty() ? "Interface Language:" : "Sprache der Oberfläche:"));
        auto *tabs = dialog.findChild<QTabWidget *>("pcOptions");
        tabs->setCurrentIndex(0);
        Picture(&dialog, "options-general" + suffix, {474, 363});
        tabs->setCurrentIndex(1);
        Picture(&dialog, "options-branding" + suffix, {474, 363});
        tabs->setCurrentIndex(2);
        Picture(&dialog, "options-network" + suffix, {474, 363});
    }
}

TEST_F(DialogPictures, ProjectSettings)
{
    TFm_ProjectSettings dialog;
    dialog.SelectedEngines[seGoogle] = {"google.com", "google.co.uk"};
    dialog.SelectedEngines[seBing] = {"bing.com"};
    dialog.SelectedEngines[seYahoo] = {"search.yahoo.com"};
    dialog.ReloadSearchEngineTree(true, true);
    auto *tree = dialog.findChild<QTreeWidget *>("tvAllEngines");
    tree->topLevelItem(0)->setExpanded(true);
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    auto *list = dialog.findChild<QListWidget *>("lbSelectedEngines");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(),
              std::max(TFm_ProjectSettings::Engine_Item_Height(), list->sizeHintForRow(0)));
    EXPECT_GE(list->visualItemRect(list->item(0)).height(), TFm_ProjectSettings::Engine_Item_Height());
    EXPECT_EQ(Nameless(&dialog), "");
    Picture(&dialog, "project-settings", {553, 420});

    // Without engines the dialog says that no position is checked.
    for (QStringList &selection : dialog.SelectedEngines)
        selection.clear();
    dialog.ReloadSearchEngineTree(true, true);
    Picture(&dialog, "project-settings-no-engines", {553, 420});
}

TEST_F(DialogPictures, About)
{
    TFm_About dialog;
    EXPECT_EQ(Nameless(&dialog), "");
    Picture(&dialog, "about", {432, 324});
}

} // namespace
