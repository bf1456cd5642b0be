/*
 * Builds and shows the About dialog: a fixed white panel with the program icon, name, version,
 * rights notice, three web links and a read-only credits list, closed by OK. The constructor
 * creates every widget and layout, then calls Retranslate, which alone sets all translatable text.
 * changeEvent calls Retranslate again on a language change, so captions follow the loaded language
 * while the box is open. Link labels pass the clicked address to OpenLink, which hands it to the
 * desktop's URL handler.
 */
#include "ui/about/about_box.h"

#include "ui/about/about_text_table.h"
#include "ui/about/product_info.h"
#include "base/files/app_paths.h"
#include "ui/scaling/display_scaling.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Designed size of the box at 96 pixels per inch.
constexpr int DESIGN_WIDTH = 432;
constexpr int DESIGN_HEIGHT = 324;
// Icon edge in logical pixels; the icon column is 8 wider than this to leave a gap beside the
// texts.
constexpr int ICON_SIZE = 64;

// The components the program is built with, named as their makers name them
// (not translated).
constexpr const char *Credit_Lines[] = {
    "Qt %1: The Qt Company Ltd. and other contributors; GNU Lesser General Public License 3",
    "Qt WebEngine and Chromium: The Chromium Authors and other contributors; GNU LGPL 3 and BSD-style licences",
    "Flot: IOLA and Ole Laursen; MIT License",
    "jQuery: OpenJS Foundation and other contributors; MIT License",
};

// Makes a label whose rich-text link can be followed by mouse or keyboard; strong focus lets Tab
// reach it, so the keyboard flag can take effect. Its text is set later by Set_Link.
QLabel *Link_Label(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// Both address and caption are escaped before going into the anchor, so an ampersand or angle
// bracket in a translated caption shows as written. The accessible name is the plain caption, so a
// screen reader does not read the markup, and the tooltip shows the raw address.
void Set_Link(QLabel *label, const QString &caption, const char *address)
{
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QString::fromLatin1(address).toHtmlEscaped(), caption.toHtmlEscaped()));
    label->setAccessibleName(caption);
    label->setToolTip(QString::fromLatin1(address));
}

} // namespace

// The path is the application path with the relative icon file appended; a missing file gives a
// null icon at once.
QIcon Program_Icon()
{
    const QString path = Get_Application_Path() + QLatin1String(PRODUCT_ICON_FILE);
    if (!QFileInfo(path).isFile())
        return QIcon();
    QIcon icon(path);
    // QIcon reads lazily; a file no image plugin understands gives no sizes.
    if (icon.availableSizes().isEmpty() && icon.pixmap(QSize(ICON_SIZE, ICON_SIZE)).isNull())
        return QIcon();
    return icon;
}

TFm_About::TFm_About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fm_About"));
    // A white box whatever the desktop's colours are, so the text is dark too.
    QPalette white = palette();
    // Both the dialog's Window and the credits edit's Base become white, and autoFillBackground
    // makes the dialog paint that colour.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        white.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        white.setColor(role, QColor(0x20, 0x20, 0x20));
    white.setColor(QPalette::Link, QColor(0x00, 0x5a, 0xb4));
    setPalette(white);
    setAutoFillBackground(true);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    imgIcon->setFixedWidth(ICON_SIZE + 8);
    const QIcon icon = Program_Icon();
    if (!icon.isNull())
        imgIcon->setPixmap(icon.pixmap(QSize(ICON_SIZE, ICON_SIZE), devicePixelRatioF()));
    else
        imgIcon->hide(); // the texts take the room

    lbTitle = new QLabel(QString::fromLatin1(PRODUCT_NAME), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    // 1.4 times the inherited size, e.g. 9 pt becomes 12.6 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lbTitle->setFont(titleFont);

    lbVersion = new QLabel(this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbRights = new QLabel(this);
    lbRights->setObjectName(QStringLiteral("lbRights"));
    lbRights->setWordWrap(true);

    lnkHome = Link_Label(QStringLiteral("lnkHome"), this);
    lnkSupport = Link_Label(QStringLiteral("lnkSupport"), this);
    lnkForum = Link_Label(QStringLiteral("lnkForum"), this);
    // All three links share one slot; the activated href is the address Set_Link put in the
    // anchor.
    for (QLabel *link : {lnkHome, lnkSupport, lnkForum})
        connect(link, &QLabel::linkActivated, this, &TFm_About::OpenLink);

    mmCredits = new QPlainTextEdit(this);
    mmCredits->setObjectName(QStringLiteral("mmCredits"));
    mmCredits->setReadOnly(true);
    // Tab moves the focus on instead of being typed into the credits box.
    mmCredits->setTabChangesFocus(true);
    mmCredits->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(DefAdjust(4));
    texts->addWidget(lbTitle);
    texts->addWidget(lbVersion);
    texts->addWidget(lbRights);
    texts->addSpacing(DefAdjust(6));
    texts->addWidget(lnkHome);
    texts->addWidget(lnkSupport);
    texts->addWidget(lnkForum);
    texts->addStretch();

    auto *top = new QHBoxLayout;
    top->setSpacing(DefAdjust(12));
    top->addWidget(imgIcon);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(DefAdjust(16), DefAdjust(16), DefAdjust(16), DefAdjust(12));
    layout->setSpacing(DefAdjust(10));
    layout->addLayout(top);
    // Stretch factor 1 gives the credits box all extra height when the box is resized.
    layout->addWidget(mmCredits, 1);
    layout->addLayout(buttons);

    Retranslate();
    resize(DefAdjust(DESIGN_WIDTH), DefAdjust(DESIGN_HEIGHT));
    btnOK->setFocus();
}

void TFm_About::Retranslate()
{
    const QString product = QString::fromLatin1(PRODUCT_NAME);
    setWindowTitle(AboutText(TAboutText::strAboutCaption));
    lbVersion->setText(AboutText(TAboutText::strAboutVersion).arg(Program_Version_Number()));
    lbRights->setText(AboutText(TAboutText::strAboutRights)
                          .arg(QLatin1String(PRODUCT_COPYRIGHT_YEAR), QLatin1String(PRODUCT_MAKER)));
    Set_Link(lnkHome, AboutText(TAboutText::strAboutWebsiteHome), PRODUCT_HOME_URL);
    Set_Link(lnkSupport, AboutText(TAboutText::strAboutCustomerSupport), PRODUCT_SUPPORT_URL);
    Set_Link(lnkForum, AboutText(TAboutText::strAboutCommunityForum), PRODUCT_FORUM_URL);

    // The empty second entry makes the join leave a blank line after the intro. Each credit line
    // gets the running Qt version in place of %1 by plain replacement, so lines without %1 pass
    // through unchanged.
    QStringList credits{AboutText(TAboutText::strAboutCreditsIntro).arg(product), QString()};
    for (const char *line : Credit_Lines)
        credits << QString::fromUtf8(line).replace(QLatin1String("%1"), QLatin1String(qVersion()));
    mmCredits->setPlainText(credits.join(QLatin1Char('\n')));
    mmCredits->setAccessibleName(AboutText(TAboutText::strAboutCredits));
    btnOK->setText(AboutText(TAboutText::strAboutOK));
}

void TFm_About::changeEvent(QEvent *event)
{
    // Retranslate runs before the base handler so every caption is updated when the language
    // switches while the box is open.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void TFm_About::OpenLink(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address));
}

void Show_About_Box(QWidget *parent)
{
    // On the stack: exec blocks until the box closes, and the dialog and its child widgets are
    // destroyed on return.
    TFm_About box(parent);
    box.exec();
}
