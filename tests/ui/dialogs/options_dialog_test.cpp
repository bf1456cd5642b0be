// The Options dialog: only changed branding values are stored, the language
// is applied at once and stored, Cancel changes nothing, and a store that
// cannot be written is reported, not passed off as saved.
#include "tests/ui/dialogs/dialog_test_support.h"

#include "ui/about/about_box.h"
#include "ui/about/product_info.h"
#include "ui/dialogs/options_dialog.h"
#include "base/settings/stored_settings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace {

// Each test drives the real Execute_Options_Dialog against the sandbox's settings file and data
// folder.
class OptionsDialog : public DialogSandbox {
protected:
    // Runs Execute_Options_Dialog, doing `edit` inside it and then pressing
    // the button named `button`.
    bool Run(const std::function<void(TFm_Options *)> &edit, const char *button = "btnOK")
    {
        // The watcher is armed before Execute_Options_Dialog because exec() blocks. The watcher's
        // timer fires inside the dialog's own event loop.
        WhenModal<TFm_Options>([edit, button](TFm_Options *dialog) {
            edit(dialog);
            dialog->findChild<QPushButton *>(button)->click();
        });
        // The tests below show that this returns true only when OK stored a change; Cancel, an
        // unchanged OK and a refused save give false.
        return Execute_Options_Dialog(nullptr);
    }

    static bool StoredLanguage()
    {
        // This checks only whether the key is present, so a stored "English" counts as stored too.
        return Open_Reg_Location().Contains(SettingName::InterfaceLanguage);
    }

    QString MakePicture(const QString &name, QSize size) const
    {
        // The solid picture is saved in the sandbox root. Its size is what the tests later read
        // back from the preview.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = root_ + "/" + name;
        EXPECT_TRUE(picture.save(path));
        return path;
    }
};

TEST_F(OptionsDialog, OkWithoutChangesStoresNothing)
{
    // OK with nothing edited returns false and writes none of the branding keys or the language.
    EXPECT_FALSE(Run([](TFm_Options *) {}));
    for (const char *name : {"logo", "brand", "url"})
        EXPECT_FALSE(IsStored(name)) << name;
    EXPECT_FALSE(StoredLanguage());
    EXPECT_EQ(CurrentInterfaceLanguage(), "English");
}

TEST_F(OptionsDialog, OnlyChangedBrandingIsStored)
{
    struct TCase {
        const char *what;
        // An empty stored value makes the dialog show the product default instead.
        const char *storedBrand; // before the dialog opens; "" for none
        const char *storedUrl;
        std::optional<QString> newBrand; // typed into the dialog
        std::optional<QString> newUrl;
        bool changed;
        // A nullptr here means that neither the brand key nor the url key may exist after OK.
        const char *brandAfter; // in the store; nullptr: nothing stored at all
        const char *urlAfter;
    };
    // Changes are judged against what the dialog showed. Retyping the defaults is therefore no
    // change. Once anything changes, both keys are written, so "only the name" also stores url as
    // "", and a changed name keeps "acme.example".
    const TCase cases[] = {
        {"only the address, no branding before", "", "", std::nullopt, "https://example.org/", true, "",
         "https://example.org/"},
        {"only the name", "", "", "Acme", std::nullopt, true, "Acme", ""},
        {"the default retyped", "", "", PRODUCT_NAME, PRODUCT_HOME_URL, false, nullptr, nullptr},
        {"stored branding shown and kept", "Acme", "acme.example", std::nullopt, std::nullopt, false, nullptr,
         nullptr},
        {"stored name changed", "Acme", "acme.example", "Acme Ltd", std::nullopt, true, "Acme Ltd",
         "acme.example"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file and resetting the in-memory settings makes each case start only from
        // its own stored values.
        QFile::remove(SettingsFile());
        GeneralSettings() = TGeneralSettings();
        GeneralSettings().BrandName = c.storedBrand;
        GeneralSettings().BrandUrl = c.storedUrl;
        QString shownBrand, shownUrl;
        const bool changed = Run([&](TFm_Options *dialog) {
            auto *brand = dialog->findChild<QLineEdit *>("edBrandName");
            auto *url = dialog->findChild<QLineEdit *>("edBrandWebsite");
            shownBrand = brand->text();
            shownUrl = url->text();
            if (c.newBrand)
                brand->setText(*c.newBrand);
            if (c.newUrl)
                url->setText(*c.newUrl);
        });
        // An empty stored brand must show PRODUCT_NAME, and an empty stored url must show
        // PRODUCT_HOME_URL.
        EXPECT_EQ(shownBrand, *c.storedBrand ? QString(c.storedBrand) : QString(PRODUCT_NAME));
        EXPECT_EQ(shownUrl, *c.storedUrl ? QString(c.storedUrl) : QString(PRODUCT_HOME_URL));
        EXPECT_EQ(changed, c.changed);
        if (!c.brandAfter) {
            EXPECT_FALSE(IsStored("brand"));
            EXPECT_FALSE(IsStored("url"));
            continue;
        }
        // Both the store and the in-memory GeneralSettings must hold the new values after OK.
        EXPECT_EQ(StoredValue("brand").toString(), c.brandAfter);
        EXPECT_EQ(StoredValue("url").toString(), c.urlAfter);
        EXPECT_EQ(GeneralSettings().BrandName, c.brandAfter);
        EXPECT_EQ(GeneralSettings().BrandUrl, c.urlAfter);
    }
}

TEST_F(OptionsDialog, BrowsedLogoIsShownAndStoredOnOkOnly)
{
    const QString logo = MakePicture("logo.png", {120, 40});
    // Cancel runs first, so the OK run is the first to write the logo. Both runs must still show
    // the chosen picture in the preview.
    for (const char *button : {"btnCancel", "btnOK"}) {
        SCOPED_TRACE(button);
        QSize shown;
        const bool changed = Run(
            [&](TFm_Options *dialog) {
                // The file dialog opens inside the click below. The options dialog is passed as
                // `other`, so only the file dialog is acted on.
                WhenModal<QFileDialog>(
                    [&](QFileDialog *files) {
                        EXPECT_EQ(files->objectName(), "OpenLogoPictureDialog");
                        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
                        // Typed as a user would: the folder's listing loads later.
                        files->findChild<QLineEdit *>("fileNameEdit")->setText(logo);
                        static_cast<QDialog *>(files)->accept(); // QFileDialog checks the file
                    },
                    dialog);
                // The click runs the file dialog's exec() to completion, so the preview and
                // LogoFileName are already updated when the next lines run.
                dialog->findChild<QPushButton *>("btnBrowse")->click();
                shown = dialog->findChild<TLogoPreview *>("imgLogo")->Picture().size();
                EXPECT_EQ(dialog->LogoFileName(), logo);
            },
            button);
        EXPECT_EQ(shown, QSize(120, 40));
        const bool ok = QLatin1String(button) == QLatin1String("btnOK");
        EXPECT_EQ(changed, ok);
        // The logo reaches the store and GeneralSettings only when OK is pressed; Cancel leaves
        // both empty.
        EXPECT_EQ(IsStored("logo"), ok);
        EXPECT_EQ(GeneralSettings().LogoImg, ok ? logo : QString());
    }
    EXPECT_EQ(StoredValue("logo").toString(), logo);
    EXPECT_EQ(StoredValue("brand").toString(), ""); // written alongside, unchanged
}

TEST_F(OptionsDialog, LogoThatIsGoneOrNoPictureKeepsThePreview)
{
    // The built-in image is captured so the fallback preview can be compared pixel for pixel.
    const QImage builtIn = Default_Logo_Image();
    const QString logo = MakePicture("logo.png", {64, 64});
    const QString text = root_ + "/notes.png";
    WriteFile(text, "not a picture");

    // A stored path to a missing file makes the dialog show the built-in logo, with DefaultLogoImg
    // left empty.
    GeneralSettings().LogoImg = root_ + "/gone.png";
    TFm_Options dialog;
    auto *preview = dialog.findChild<TLogoPreview *>("imgLogo");
    EXPECT_EQ(preview->Picture(), builtIn);
    EXPECT_EQ(dialog.DefaultLogoImg, "");

    ASSERT_TRUE(dialog.SetLogoImage(logo));
    // A file that is not a picture is refused, and the earlier file name and preview stay.
    EXPECT_FALSE(dialog.SetLogoImage(text));
    EXPECT_EQ(dialog.LogoFileName(), logo);
    EXPECT_EQ(preview->Picture().size(), QSize(64, 64));
    // A missing file is refused too. Unlike the text file, it clears the file name, but the 64x64
    // preview still stays.
    EXPECT_FALSE(dialog.SetLogoImage(root_ + "/gone.png"));
    EXPECT_EQ(dialog.LogoFileName(), "");
    EXPECT_EQ(preview->Picture().size(), QSize(64, 64));
}

TEST_F(OptionsDialog, ChosenLanguageIsAppliedToOpenWindowsAndStored)
{
    // An About window opened before the change must be retranslated as well.
    TFm_About openWindow;
    openWindow.show();
    QStringList offered;
    EXPECT_TRUE(Run([&](TFm_Options *dialog) {
        auto *languages = dialog->findChild<QComboBox *>("cbxLanguages");
        for (int i = 0; i < languages->count(); ++i)
            offered << languages->itemText(i);
        EXPECT_EQ(languages->currentText(), "English");
        languages->setCurrentText("Deutsch");
    }));
    // Each language in itself; the setting keeps its English name.
    EXPECT_EQ(offered, (QStringList{"English", "Deutsch"}));
    // The choice takes effect at once and is stored under its English name, although the list
    // shows "Deutsch".
    EXPECT_EQ(CurrentInterfaceLanguage(), "German");
    EXPECT_EQ(StoredInterfaceLanguage(), "German");
    // The open window's title changes only after posted events are delivered, so they are flushed
    // before it is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(openWindow.windowTitle(), QString::fromUtf8("Über"));

    // Opened again, the list shows German; OK without a change stores nothing new.
    QFile::remove(SettingsFile());
    // The settings file was removed. An OK that keeps the current German therefore writes no
    // language key and returns false.
    EXPECT_FALSE(Run([](TFm_Options *dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox *>("cbxLanguages")->currentText(), "Deutsch");
        EXPECT_EQ(dialog->windowTitle(), "Einstellungen");
    }));
    EXPECT_FALSE(StoredLanguage());

    // Switching back is a change, so it returns true and stores "English".
    EXPECT_TRUE(Run([](TFm_Options *dialog) {
        dialog->findChild<QComboBox *>("cbxLanguages")->setCurrentText("English");
    }));
    EXPECT_EQ(StoredInterfaceLanguage(), "English");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(openWindow.windowTitle(), "About");
}

TEST_F(OptionsDialog, CancelAppliesNothing)
{
    EXPECT_FALSE(Run(
        [](TFm_Options *dialog) {
            dialog->findChild<QComboBox *>("cbxLanguages")->setCurrentText("Deutsch");
            dialog->findChild<QLineEdit *>("edBrandName")->setText("Acme");
            dialog->findChild<QLineEdit *>("edBrandWebsite")->setText("acme.example");
        },
        "btnCancel"));
    EXPECT_EQ(CurrentInterfaceLanguage(), "English");
    // Cancel creates no settings file at all, even though the language and branding were edited.
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_EQ(GeneralSettings().BrandName, "");
}

TEST_F(OptionsDialog, StoreThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // A folder where the settings file belongs: every write fails.
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    QString message;
    bool stayedOpen = false;
    // Three watchers are chained. The dialog edits and presses OK. The message box shows up inside
    // that click. The box then arms a watcher for the dialog before closing, so finding the dialog
    // active again proves OK did not close it.
    WhenModal<TFm_Options>([&](TFm_Options *dialog) {
        dialog->findChild<QLineEdit *>("edBrandName")->setText("Acme");
        WhenModal<QMessageBox>(
            [&](QMessageBox *box) {
                message = box->text();
                WhenModal<TFm_Options>([&](TFm_Options *again) {
                    stayedOpen = true;
                    again->findChild<QPushButton *>("btnCancel")->click();
                });
                box->accept();
            },
            dialog);
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    // The Cancel that finally closes the dialog makes the call return false.
    EXPECT_FALSE(Execute_Options_Dialog(nullptr));
    EXPECT_TRUE(message.startsWith("The settings could not be saved.")) << message.toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(GeneralSettings().BrandName, ""); // the program goes on with what is stored
}

// The Network page shows every outside address as stored (defaults where
// none is), stores what changed, puts an emptied one back to its default,
// and refuses a bad value naming it, leaving everything as it was.
TEST_F(OptionsDialog, NetworkPageShowsAndStoresTheOutsideAddresses)
{
    // One address is stored beforehand, so the page must show the stored value instead of a
    // default.
    StoreSetting(*FindStoredSetting("popularity-host"), "rank.example:8080");
    QStringList shown;
    EXPECT_TRUE(Run([&](TFm_Options *dialog) {
        // Each field's object name is "ed_" plus its setting name. The order of this list fixes
        // the order of `shown`.
        for (const char *name : {"validator", "google-host", "bing-host", "popularity-host", "notification-service",
                                 "ca-certificates", "search-pause", "proxy"}) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("ed_") + QLatin1String(name));
            ASSERT_TRUE(edit) << name;
            EXPECT_FALSE(edit->accessibleName().isEmpty()) << name;
            shown << edit->text();
        }
        dialog->findChild<QLineEdit *>("ed_bing-host")->setText("127.0.0.1:8443");
        // An emptied field reverts to its default, which the store records by removing the key.
        dialog->findChild<QLineEdit *>("ed_popularity-host")->clear();
    }));
    // Stored values and defaults appear side by side. The notification service, certificates and
    // proxy fields start empty, and the pause shows 2000.
    EXPECT_EQ(shown, (QStringList{"http://validator.w3.org/check", "www.google.com", "www.bing.com",
                                  "rank.example:8080", "", "", "2000", ""}));
    EXPECT_EQ(StoredSettingValue(*FindStoredSetting("bing-host")), "127.0.0.1:8443");
    EXPECT_FALSE(IsStored("popularity-host"));

    QString message;
    WhenModal<TFm_Options>([&](TFm_Options *dialog) {
        // "soon" is not a number, so the whole OK is refused. The valid google-host edit made
        // alongside it is not stored either.
        dialog->findChild<QLineEdit *>("ed_search-pause")->setText("soon");
        dialog->findChild<QLineEdit *>("ed_google-host")->setText("127.0.0.1:9");
        WhenModal<QMessageBox>(
            [&](QMessageBox *box) {
                message = box->text();
                WhenModal<TFm_Options>([&](TFm_Options *again) { again->findChild<QPushButton *>("btnCancel")->click(); });
                box->accept();
            },
            dialog);
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    EXPECT_FALSE(Execute_Options_Dialog(nullptr));
    // The message begins with the caption of the refused field, so the user learns which value is
    // bad.
    EXPECT_TRUE(message.startsWith("Pause between searches (ms): ")) << message.toStdString();
    EXPECT_FALSE(IsStored("google-host"));
}

} // namespace
