#pragma once
// Display scaling helpers.
//
// The windows are laid out in pixels at 96 logical pixels per inch. Qt itself
// multiplies every length by the screen's device pixel ratio, so the helpers
// only have to cover what Qt does not: a logical resolution above 96 pixels
// per inch (a larger font DPI set on the desktop), image sets that come in
// several sizes, and a window font that the system does not have.
//
// Two numbers describe a screen: its logical resolution (pixels per inch in
// Qt's device-independent pixels) and its device pixel ratio. Lengths handed
// to Qt need the first only; the scale the user sees, which decides how large
// an image must be to stay sharp, is both together.
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

// The resolution the windows are laid out for.
inline constexpr int DESIGN_DPI = 96;

struct TDisplayScale {
    qreal LogicalDpi = DESIGN_DPI; // QScreen::logicalDotsPerInch
    qreal PixelRatio = 1;          // QScreen::devicePixelRatio
};

// The scale of `screen`, of the primary screen when it is null, and 96 pixels
// per inch at ratio 1 when there is no screen at all.
TDisplayScale Display_Scale(const QScreen *screen = nullptr);

// `pixels` at 96 per inch as the same length at the screen's logical
// resolution, rounded to the nearest integer, halves to the even neighbour.
int DefAdjust(int pixels);
int DefAdjust(int pixels, const TDisplayScale &scale);

// Whether the user sees the screen larger than 96 pixels per inch.
bool IsDPIZoom();
bool IsDPIZoom(const TDisplayScale &scale);

// The scale the user sees, in percent of 96 pixels per inch (96 gives 100,
// 120 gives 125, 144 gives 150, 192 gives 200), rounded like DefAdjust.
int DpiZoomPercent();
int DpiZoomPercent(const TDisplayScale &scale);

// A set of images of one size that buttons and menus pick by index. Sets come
// in several sizes named by a common stem and two digits ("ImgButtons16",
// "ImgButtons24", "ImgButtons32"); the object name is that name.
class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(const QString &name, QSize imageSize, QObject *owner = nullptr);

    QSize ImageSize() const { return imageSize_; }
    // Appends an image and returns its index.
    int Add(const QPixmap &image);
    int Count() const { return int(images_.size()); }
    // The image at `index`; a null pixmap outside the set.
    QPixmap Image(int index) const;

private:
    QSize imageSize_;
    QList<QPixmap> images_;
};

// The object that holds the image sets the whole program shares (the main
// program's data module); searched after a set's own owner. Not owned; it
// is forgotten when it is destroyed.
void Set_Shared_Data_Module(QObject *module);
QObject *Shared_Data_Module();

// The image set to use at the screen's scale: from 150 percent a "16" set
// becomes its "24" sibling and a "32" set its "48" sibling, from 200 percent
// "16" becomes "32" and "32" becomes "64". The sibling is looked for among the
// direct children of the set's owner, then of the shared data module; without
// one, and for every other name, the set itself is returned.
TImageList *UpgradeImageListByDPI(TImageList *list);
TImageList *UpgradeImageListByDPI(TImageList *list, int zoomPercent, const QObject *dataModule);

// What a window font the system lacks is replaced by.
inline constexpr char FALLBACK_FONT_FAMILY[] = "Tahoma";

// When the system does not have the family of `form`'s font: every label and
// button below `form` with a font of its own in that family gets the fallback
// family, one point smaller, and then so does `form`; the widgets that take
// their font from their parent follow it. Does nothing when the family is
// installed.
void ReplaceFontsIfNotInstalled(QWidget *form);
