/*
 * Converts design pixels to the screen's logical resolution and reports the zoom the user sees.
 * Both work from a TDisplayScale read from a screen, or default to 96 dpi at ratio 1.
 */
#include "ui/scaling/display_scaling.h"

#include <QGuiApplication>
#include <QScreen>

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
    return std::fmod(floor, 2.0) == 0 ? int(floor) : int(floor) + 1;
}

qreal Seen_Dpi(const TDisplayScale &scale)
{
    return scale.LogicalDpi * scale.PixelRatio;
}

} // namespace

TDisplayScale Display_Scale(const QScreen *screen)
{
    // The primary screen is asked for only when a GUI application exists; otherwise the default
    // scale is returned.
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
    // 10 design pixels at 120 dpi are 12.5, which rounds to 12.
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
    // A logical 96 dpi at ratio 1.5 is seen as 144 dpi, which gives 150 percent.
    return Round_Half_Even(Seen_Dpi(scale) * 100 / DESIGN_DPI);
}
