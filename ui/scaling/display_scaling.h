#pragma once
// Display scaling helpers.
//
// The windows are laid out in pixels at 96 logical pixels per inch. Qt itself
// multiplies every length by the screen's device pixel ratio, so the helpers
// only have to cover what Qt does not: a logical resolution above 96 pixels
// per inch (a larger font DPI set on the desktop). Images are scalable (SVG)
// and fonts fall back through the system's font configuration, so neither
// needs a helper.
//
// Two numbers describe a screen: its logical resolution (pixels per inch in
// Qt's device-independent pixels) and its device pixel ratio. Lengths handed
// to Qt need the first only; the scale the user sees, which decides how large
// an image must be to stay sharp, is both together.

#include <QtGlobal>

class QScreen;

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
