/*
 * Implements the Options dialog with General, Branding and Network tabs, a logo preview widget and
 * a drawn default logo. The constructor builds the widgets, calls Retranslate, fills them from the
 * general settings and the Network page, then snapshots the control values; UIToSettings later
 * stores only fields that differ from that snapshot. The language list is refilled each time the
 * program shows the dialog. OK applies a changed language at once, checks the Network page, then
 * stores general and network settings, and a TRegistryError keeps the dialog open.
 * Execute_Options_Dialog reports whether anything was applied.
 */
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/network_settings_page.h"

#include "ui/about/product_info.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/dialog_text_table.h"
#include "base/lang/language.h"
#include "ui/scaling/display_scaling.h"
#include "base/settings/general_settings.h"
#include "base/settings/registry_error.h"
#include "base/settings/stored_settings.h"

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Designed client size at 96 pixels per inch.
constexpr int DESIGN_WIDTH = 474;
constexpr int DESIGN_HEIGHT = 363;

// Joins one "*.ext" pattern per format QImageReader reports, separated by spaces, so the file
// filter offers the formats SetLogoImage can read.
QString Picture_Patterns()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns.join(QLatin1Char(' '));
}

} // namespace

// Draws the built-in logo: a blue rounded badge holding a white page with a folded corner and four
// text lines, then the product name in bold. The name starts at x 90, the width adds its advance
// plus 8 of margin, and the height is 80 logical pixels.
QImage Default_Logo_Image()
{
    QFont font;
    font.setPixelSize(26);
    font.setBold(true);
    const QString name = QString::fromLatin1(PRODUCT_NAME);
    const qreal textLeft = 90;
    const QSizeF size(textLeft + QFontMetricsF(font).horizontalAdvance(name) + 8, 80);

    // Drawn at twice the size it is shown at, so it stays sharp on dense screens.
    constexpr qreal ratio = 2;
    // With ratio 2 a logical size of, say, 200 by 80 becomes a 400 by 160 pixel image; the device
    // pixel ratio makes painters and the preview treat it as 200 by 80.
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF badge(4, 4, 72, 72);
    QLinearGradient fill(badge.topLeft(), badge.bottomRight());
    fill.setColorAt(0, QColor(0x2b, 0x7b, 0xe4));
    fill.setColorAt(1, QColor(0x13, 0x4a, 0x9c));
    QPainterPath rounded;
    rounded.addRoundedRect(badge, 16, 16);
    painter.fillPath(rounded, fill);

    // A page with its lines of text, the top right corner folded.
    const QRectF page(24, 16, 32, 44);
    QPainterPath sheet;
    // The outline's top edge stops 10 short of the right, a diagonal cuts the corner 10 down, then
    // come the right, bottom and left edges.
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - 10, page.top());
    sheet.lineTo(page.right(), page.top() + 10);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    painter.fillPath(sheet, Qt::white);
    painter.setPen(QPen(QColor(0x13, 0x4a, 0x9c), 3, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 4; ++line) {
        // Lines sit at y 32, 39, 46 and 53 from x 30; the last ends at 42 instead of 50, like a
        // paragraph's short final line.
        const qreal y = page.top() + 16 + line * 7;
        painter.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - (line == 3 ? 14 : 6), y));
    }

    painter.setFont(font);
    painter.setPen(QColor(0x13, 0x4a, 0x9c));
    // The name fills the width right of x 90, centred vertically in the 80-pixel height.
    painter.drawText(QRectF(textLeft, 0, size.width() - textLeft, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     name);
    return image;
}

TLogoPreview::TLogoPreview(QWidget *parent) : QFrame(parent)
{
    // The frame is drawn here: a styled panel loses edges at fractional scales.
    setFrameStyle(QFrame::NoFrame);
    // The 1-pixel margins keep the contents rect inside the border paintEvent draws.
    setContentsMargins(1, 1, 1, 1);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void TLogoPreview::SetPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TLogoPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // Insetting by half a pixel puts the 1-pixel pen on the outermost row and column of pixels
    // instead of straddling the widget's edge.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (picture_.isNull())
        return;
    const QRect room = contentsRect().adjusted(4, 4, -4, -4);
    // The logical size is the pixel size divided by the device pixel ratio, so the default logo
    // drawn at ratio 2 shows at half its pixel size. A picture is only scaled down, keeping its
    // proportions, when it is larger than the room 4 pixels inside the contents rect; it is never
    // enlarged.
    QSizeF shown = QSizeF(picture_.size()) / picture_.devicePixelRatio();
    if (shown.width() > room.width() || shown.height() > room.height())
        shown.scale(room.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), shown);
    target.moveCenter(QRectF(room).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

TFm_Options::TFm_Options(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fm_Options"));

    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));

    tsGeneral = new QWidget;
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    cbxLanguages = new QComboBox(tsGeneral);
    cbxLanguages->setObjectName(QStringLiteral("cbxLanguages"));
    // A single English item with no item data, shown until FillLanguages finds available
    // languages.
    cbxLanguages->addItem(QString::fromLatin1(ENGLISH_LANGUAGE));
    cbxLanguages->setMinimumWidth(DefAdjust(200));
    lbLanguage = Buddy_Label(cbxLanguages, tsGeneral);
    lbLanguage->setObjectName(QStringLiteral("lbLanguage"));
    auto *general = new QFormLayout(tsGeneral);
    general->setContentsMargins(DefAdjust(12), DefAdjust(12), DefAdjust(12), DefAdjust(12));
    general->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    general->addRow(lbLanguage, cbxLanguages);

    tsBranding = new QWidget;
    tsBranding->setObjectName(QStringLiteral("tsBranding"));
    // The brand name and address are the user's own words: never translated.
    edBrandName = new QLineEdit(QString::fromLatin1(PRODUCT_NAME), tsBranding);
    edBrandName->setObjectName(QStringLiteral("edBrandName"));
    lbBrandName = Buddy_Label(edBrandName, tsBranding);
    lbBrandName->setObjectName(QStringLiteral("lbBrandName"));
    edBrandWebsite = new QLineEdit(QString::fromLatin1(PRODUCT_HOME_URL), tsBranding);
    edBrandWebsite->setObjectName(QStringLiteral("edBrandWebsite"));
    lbBrandWebsite = Buddy_Label(edBrandWebsite, tsBranding);
    lbBrandWebsite->setObjectName(QStringLiteral("lbBrandWebsite"));
    imgLogo = new TLogoPreview(tsBranding);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setMinimumSize(DefAdjust(160), DefAdjust(150));
    imgLogo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    imgLogo->SetPicture(Default_Logo_Image());
    lbLogo = Buddy_Label(imgLogo, tsBranding);
    lbLogo->setObjectName(QStringLiteral("lbLogo"));
    btnBrowse = new QPushButton(tsBranding);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    connect(btnBrowse, &QPushButton::clicked, this, &TFm_Options::btnBrowseClick);

    auto *branding = new QGridLayout(tsBranding);
    branding->setContentsMargins(DefAdjust(12), DefAdjust(12), DefAdjust(12), DefAdjust(12));
    branding->setVerticalSpacing(DefAdjust(8));
    branding->addWidget(lbBrandName, 0, 0);
    branding->addWidget(edBrandName, 0, 1, 1, 2);
    branding->addWidget(lbBrandWebsite, 1, 0);
    branding->addWidget(edBrandWebsite, 1, 1, 1, 2);
    branding->addWidget(lbLogo, 2, 0, Qt::AlignTop);
    branding->addWidget(imgLogo, 2, 1);
    branding->addWidget(btnBrowse, 2, 2, Qt::AlignTop);
    branding->setColumnStretch(1, 1);
    branding->setRowStretch(3, 1);

    tsNetwork = new TNetworkSettingsPage;
    pcOptions->addTab(tsGeneral, QString());
    pcOptions->addTab(tsBranding, QString());
    pcOptions->addTab(tsNetwork, QString());

    QDialogButtonBox *buttons = Ok_Cancel_Buttons(this, btnOK, btnCancel);
    // OK runs btnOKClick, which calls accept itself only when everything was stored.
    connect(btnOK, &QPushButton::clicked, this, &TFm_Options::btnOKClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(DefAdjust(10), DefAdjust(10), DefAdjust(10), DefAdjust(10));
    layout->addWidget(pcOptions, 1);
    layout->addWidget(buttons);

    // One file dialog kept for the dialog's lifetime, so SetLogoImage can preset its folder and
    // file for the next Browse.
    OpenLogoPictureDialog = new QFileDialog(this);
    OpenLogoPictureDialog->setObjectName(QStringLiteral("OpenLogoPictureDialog"));
    OpenLogoPictureDialog->setFileMode(QFileDialog::ExistingFile);
    OpenLogoPictureDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenLogoPictureDialog->setSizeGripEnabled(true);

    Retranslate();
    resize(DefAdjust(DESIGN_WIDTH), DefAdjust(DESIGN_HEIGHT));

    // FormCreate
    SettingsToUI();
    tsNetwork->Load();
    // The snapshot is taken after the stored values are in the controls, so it holds what is
    // stored and UIToSettings writes only what the user changed here.
    SaveDefaultControlValues();
    pcOptions->setCurrentWidget(tsGeneral);
}

void TFm_Options::Retranslate()
{
    setWindowTitle(DialogText(TDialogText::strOptionsCaption));
    pcOptions->setAccessibleName(windowTitle());
    pcOptions->setTabText(pcOptions->indexOf(tsGeneral), DialogText(TDialogText::strOptionsGeneralTab));
    pcOptions->setTabText(pcOptions->indexOf(tsNetwork), DialogText(TDialogText::strOptionsNetworkTab));
    tsNetwork->Retranslate();
    pcOptions->setTabText(pcOptions->indexOf(tsBranding), DialogText(TDialogText::strOptionsBrandingTab));
    Set_Label(lbLanguage, DialogText(TDialogText::strOptionsInterfaceLanguage));
    Set_Label(lbBrandName, DialogText(TDialogText::strOptionsBrandName));
    Set_Label(lbBrandWebsite, DialogText(TDialogText::strOptionsWebsiteAddress));
    Set_Label(lbLogo, DialogText(TDialogText::strOptionsLogoImage));
    btnBrowse->setText(DialogText(TDialogText::strOptionsBrowse));
    btnOK->setText(DialogText(TDialogText::strDialogOK));
    btnCancel->setText(DialogText(TDialogText::strDialogCancel));
    OpenLogoPictureDialog->setWindowTitle(DialogText(TDialogText::strOptionsLogoDialogCaption));
    OpenLogoPictureDialog->setNameFilters({DialogText(TDialogText::strOptionsPictureFiles).arg(Picture_Patterns()),
                                           DialogText(TDialogText::strOptionsAllFiles)});
}

void TFm_Options::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void TFm_Options::SettingsToUI()
{
    const TGeneralSettings &settings = GeneralSettings();
    // An empty stored value keeps the constructor's default: the drawn logo, the product name or
    // the home page address.
    if (!settings.LogoImg.isEmpty())
        SetLogoImage(settings.LogoImg);
    if (!settings.BrandName.isEmpty())
        edBrandName->setText(settings.BrandName);
    if (!settings.BrandUrl.isEmpty())
        edBrandWebsite->setText(settings.BrandUrl);
}

void TFm_Options::SaveDefaultControlValues()
{
    DefaultLogoImg = logoFileName_;
    DefaultBrandName = edBrandName->text();
    DefaultBrandUrl = edBrandWebsite->text();
}

// A path that is not a file clears logoFileName_ but leaves the preview as it is; a file no image
// plugin reads returns false with both unchanged.
bool TFm_Options::SetLogoImage(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        logoFileName_.clear();
        return false;
    }
    QImageReader reader(fileName);
    // Auto transform applies the image's orientation metadata, so a rotated camera photo shows
    // upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    imgLogo->SetPicture(picture);
    logoFileName_ = fileName;
    OpenLogoPictureDialog->setDirectory(QFileInfo(fileName).absolutePath());
    OpenLogoPictureDialog->selectFile(fileName);
    return true;
}

void TFm_Options::showEvent(QShowEvent *event)
{
    // Only shows the program asks for refill the list; a spontaneous show, such as the window
    // system restoring the window, keeps the user's current choice.
    if (!event->spontaneous())
        FillLanguages();
    QDialog::showEvent(event);
}

void TFm_Options::FillLanguages()
{
    languageShown_ = CurrentInterfaceLanguage();
    QStringList languages = AvailableLanguages();
    if (languages.isEmpty())
        return; // keeps the list as designed
    // A current language not among the available ones is appended so the combo can still show it
    // as selected.
    if (!languages.contains(languageShown_))
        languages.append(languageShown_);
    cbxLanguages->clear();
    // Each language in itself ("Deutsch"), so a reader finds their own; the
    // item keeps the name the setting stores.
    for (const QString &language : languages)
        cbxLanguages->addItem(Native_Language_Name(language), language);
    cbxLanguages->setCurrentIndex(int(languages.indexOf(languageShown_)));
}

void TFm_Options::btnBrowseClick()
{
    if (OpenLogoPictureDialog->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenLogoPictureDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    if (!SetLogoImage(chosen.first()))
        QMessageBox::warning(this, windowTitle(),
                             DialogText(TDialogText::strOptionsNotAPicture).arg(QDir::toNativeSeparators(chosen.first())));
}

bool TFm_Options::UIToSettings()
{
    TGeneralSettings &settings = GeneralSettings();
    const TGeneralSettings before = settings;
    bool store = false;
    // Each field is compared with the snapshot taken at construction, not with the stored value,
    // so only fields changed in this dialog are written.
    if (logoFileName_ != DefaultLogoImg) {
        settings.LogoImg = logoFileName_;
        store = true;
    }
    if (edBrandName->text() != DefaultBrandName) {
        settings.BrandName = edBrandName->text();
        store = true;
    }
    if (edBrandWebsite->text() != DefaultBrandUrl) {
        settings.BrandUrl = edBrandWebsite->text();
        store = true;
    }
    if (!store)
        return false;
    try {
        settings.Save();
    } catch (...) {
        // What the program uses stays what is stored.
        settings = before;
        // Rethrowing lets btnOKClick report the TRegistryError and keep the dialog open.
        throw;
    }
    return true;
}

void TFm_Options::btnOKClick()
{
    try {
        // When no language has been recorded yet, the current one is used for the comparison.
        if (languageShown_.isEmpty())
            languageShown_ = CurrentInterfaceLanguage();
        // The constructor's English item has no data, so its text is the language name; items
        // added by FillLanguages carry the stored name as data.
        const QString language = cbxLanguages->currentData().isValid() ? cbxLanguages->currentData().toString()
                                                                        : cbxLanguages->currentText();
        // A language that cannot be loaded leaves the language as it was.
        if (language != languageShown_ && LoadInterfaceLanguage(language)) {
            // The language is stored and applied before the Network page is checked, so it stays
            // changed even when the dialog stays open on a problem; updating languageShown_ keeps
            // the next OK from loading it again.
            StoreSetting(*FindStoredSetting(QString::fromLatin1(SettingName::InterfaceLanguage)), language);
            languageShown_ = language;
            changed_ = true;
        }
        // Problem runs before anything else is stored, so a bad network value leaves the general
        // and network settings untouched and brings its tab to the front.
        if (const QString problem = tsNetwork->Problem(); !problem.isEmpty()) {
            pcOptions->setCurrentWidget(tsNetwork);
            QMessageBox::warning(this, windowTitle(), problem);
            return;
        }
        if (UIToSettings())
            changed_ = true;
        if (tsNetwork->Store())
            changed_ = true;
    } catch (const TRegistryError &error) {
        // Nothing is reported as done that was not stored: the dialog stays
        // open for another try or Cancel.
        QMessageBox::warning(this, windowTitle(),
                             DialogText(TDialogText::strOptionsCannotSave).arg(QString::fromStdString(error.what())));
        // changed_ may already be true from the language or an earlier store, and stays so.
        return;
    }
    accept();
}

bool Execute_Options_Dialog(QWidget *parent)
{
    TFm_Options dialog(parent);
    dialog.exec();
    // Cancel after a failed save keeps what an earlier OK did apply.
    return dialog.Changed();
}
