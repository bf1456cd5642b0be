/*
 * Turns a screen's logical resolution and pixel ratio into scaled lengths and a zoom percent. At
 * high zoom it picks the larger sibling of an image set, and it swaps in a fallback font family
 * when a form's family is not installed. The overloads without a scale take it from Display_Scale.
 * DefAdjust uses the logical resolution alone, while the zoom percent also multiplies in the pixel
 * ratio. The shared data module is held in a QPointer, so once destroyed it reads as null.
 */
#include "app/scaling/display_scaling.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

// Nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int Round_Half_Even(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5)
        return int(floor);
    if (fraction > 0.5)
        return int(floor) + 1;
    // Works for negatives too: -2.5 has floor -3 and fraction 0.5; fmod(-3, 2) is -1, so it rounds
    // up to the even -2.
    return std::fmod(floor, 2.0) == 0 ? int(floor) : int(floor) + 1;
}

qreal Seen_Dpi(const TDisplayScale &scale)
{
    // A logical 120 per inch at ratio 2 is seen as 240.
    return scale.LogicalDpi * scale.PixelRatio;
}

QPointer<QObject> &Data_Module()
{
    static QPointer<QObject> module;
    return module;
}

void Replace_Control_Font(QWidget *control)
{
    QFont font = control->font();
    font.setFamilies({QString::fromLatin1(FALLBACK_FONT_FAMILY)});
    // Fonts at or below one point keep their size, so a size never drops to zero or below.
    if (font.pointSizeF() > 1)
        font.setPointSizeF(font.pointSizeF() - 1);
    control->setFont(font);
}

} // namespace

TDisplayScale Display_Scale(const QScreen *screen)
{
    // primaryScreen needs a QGuiApplication; without one, or without any screen, the default of 96
    // at ratio 1 is returned.
    if (!screen && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->logicalDotsPerInch(), screen->devicePixelRatio()};
}

int DefAdjust(int pixels)
{
    return DefAdjust(pixels, Display_Scale());
}

int DefAdjust(int pixels, const TDisplayScale &scale)
{
    // 40 pixels at 120 per inch: 40 * 120 / 96 = 50; 10 pixels give 12.5, rounded to 12.
    return Round_Half_Even(pixels * scale.LogicalDpi / DESIGN_DPI);
}

bool IsDPIZoom()
{
    return IsDPIZoom(Display_Scale());
}

bool IsDPIZoom(const TDisplayScale &scale)
{
    return Seen_Dpi(scale) > DESIGN_DPI;
}

int DpiZoomPercent()
{
    return DpiZoomPercent(Display_Scale());
}

int DpiZoomPercent(const TDisplayScale &scale)
{
    // 96 per inch at ratio 1.5: 144 * 100 / 96 = 150.
    return Round_Half_Even(Seen_Dpi(scale) * 100 / DESIGN_DPI);
}

TImageList::TImageList(const QString &name, QSize imageSize, QObject *owner)
    : QObject(owner), imageSize_(imageSize)
{
    setObjectName(name);
}

int TImageList::Add(const QPixmap &image)
{
    images_.append(image);
    return int(images_.size()) - 1;
}

QPixmap TImageList::Image(int index) const
{
    return index >= 0 && index < images_.size() ? images_.at(index) : QPixmap();
}

void Set_Shared_Data_Module(QObject *module)
{
    Data_Module() = module;
}

QObject *Shared_Data_Module()
{
    return Data_Module().data();
}

TImageList *UpgradeImageListByDPI(TImageList *list)
{
    return UpgradeImageListByDPI(list, DpiZoomPercent(), Shared_Data_Module());
}

TImageList *UpgradeImageListByDPI(TImageList *list, int zoomPercent, const QObject *dataModule)
{
    if (!list)
        return list;
    const QString name = list->objectName();
    // The last two characters are taken as the size digits, so a shorter name cannot name a size.
    if (name.size() < 2)
        return list;
    const QString stem = name.left(name.size() - 2);
    const QString size = name.right(2);
    QString larger;
    // At 175 percent, "ImgButtons32" splits into "ImgButtons" and "32", so "ImgButtons48" is
    // looked for. A zoom under 150, or any size other than 16 or 32, leaves larger empty.
    if (zoomPercent >= 200)
        larger = size == QLatin1String("16") ? QStringLiteral("32") : size == QLatin1String("32") ? QStringLiteral("64") : QString();
    else if (zoomPercent >= 150)
        larger = size == QLatin1String("16") ? QStringLiteral("24") : size == QLatin1String("32") ? QStringLiteral("48") : QString();
    if (larger.isEmpty())
        return list;

    // The set's owner is searched before the shared module; a null owner or module is skipped.
    for (const QObject *holder : {static_cast<const QObject *>(list->parent()), dataModule}) {
        if (!holder)
            continue;
        // Another kind of object may carry the name; only an image set will do.
        for (QObject *candidate : holder->findChildren<QObject *>(stem + larger, Qt::FindDirectChildrenOnly)) {
            if (auto *sibling = qobject_cast<TImageList *>(candidate))
                return sibling;
        }
    }
    return list;
}

void ReplaceFontsIfNotInstalled(QWidget *form)
{
    if (!form)
        return;
    const QString family = form->font().family();
    // The case is ignored, so an installed family that differs only in case counts as present.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return;
    // findChildren searches recursively, so controls at any depth are checked against the form's
    // original family.
    for (QWidget *control : form->findChildren<QWidget *>()) {
        // A control without a font of its own follows the form below.
        if (!control->testAttribute(Qt::WA_SetFont) || control->font().family() != family)
            continue;
        if (qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control))
            Replace_Control_Font(control);
    }
    // Changing the form's font also reaches the widgets that inherit it, which the loop skipped.
    Replace_Control_Font(form);
}
