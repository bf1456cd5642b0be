#pragma once
// The Options dialog: the interface language and the report branding (brand
// name, website address, logo image).
//
// Opened by the main window's "Settings" command through
// Execute_Options_Dialog. On OK it applies a newly chosen language at once
// (every open window retranslates on QEvent::LanguageChange) and stores it as
// "InterfaceLanguage" for the next start, and it stores those branding values
// that differ from what it showed when it opened, through the general
// settings. Cancel applies nothing.
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QString>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TNetworkSettingsPage;

// A framed picture box: the picture centred, scaled down proportionally
// when it is larger than the box, never enlarged.
class TLogoPreview : public QFrame {
    Q_OBJECT
public:
    explicit TLogoPreview(QWidget *parent = nullptr);
    void SetPicture(const QImage &picture);
    QImage Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
};

// The logo the preview shows while no logo file is chosen.
QImage Default_Logo_Image();

class TFm_Options : public QDialog {
    Q_OBJECT
public:
    explicit TFm_Options(QWidget *parent = nullptr);

    // Shows the picture of `fileName` in the preview and makes it the chosen
    // logo file. A file that does not exist clears the chosen file name and
    // leaves the preview as it is; a file that is no readable picture changes
    // nothing. Returns whether the picture is shown.
    bool SetLogoImage(const QString &fileName);
    // The logo file now chosen; empty when none is.
    QString LogoFileName() const { return logoFileName_; }

    // Whether OK applied or stored anything.
    bool Changed() const { return changed_; }

    // What the dialog showed when it opened.
    QString DefaultLogoImg;
    QString DefaultBrandName;
    QString DefaultBrandUrl;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void SettingsToUI();
    void SaveDefaultControlValues();
    void FillLanguages();
    void btnBrowseClick();
    void btnOKClick();
    // Stores the branding values that changed; true when it stored any.
    // Throws TRegistryError, keeping the general settings as they were.
    bool UIToSettings();

    QTabWidget *pcOptions = nullptr;
    QWidget *tsGeneral = nullptr;
    QWidget *tsBranding = nullptr;
    TNetworkSettingsPage *tsNetwork = nullptr;
    QLabel *lbLanguage = nullptr;
    QComboBox *cbxLanguages = nullptr;
    QLabel *lbBrandName = nullptr;
    QLineEdit *edBrandName = nullptr;
    QLabel *lbBrandWebsite = nullptr;
    QLineEdit *edBrandWebsite = nullptr;
    QLabel *lbLogo = nullptr;
    TLogoPreview *imgLogo = nullptr;
    QPushButton *btnBrowse = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QFileDialog *OpenLogoPictureDialog = nullptr;

    QString logoFileName_;
    QString languageShown_; // the language in effect when the list was filled
    bool changed_ = false;
};

// Runs the Options dialog modally over `parent`; true when OK applied or
// stored anything.
bool Execute_Options_Dialog(QWidget *parent);
