// The display scaling helpers: lengths and percentages at the usual
// resolutions.
#include "ui/scaling/display_scaling.h"


#include <gtest/gtest.h>

namespace {

TEST(DisplayScaling, LengthsAndPercentagesRoundHalvesToEven)
{
    struct TCase {
        qreal dpi;
        qreal ratio;
        int pixels;
        int adjusted;
        int percent;
        bool zoom;
    };
    for (const TCase &c : {
             TCase{96, 1, 20, 20, 100, false},
             TCase{120, 1, 20, 25, 125, true},
             TCase{144, 1, 20, 30, 150, true},
             TCase{144, 1, 15, 22, 150, true},  // 22.5 goes to the even 22
             TCase{144, 1, 17, 26, 150, true},  // 25.5 goes to the even 26
             TCase{192, 1, 55, 110, 200, true},
             TCase{100, 1, 38, 40, 104, true},  // 39.58 and 104.17
             TCase{72, 1, 20, 15, 75, false},
             // Qt multiplies lengths by the pixel ratio itself; the user still
             // sees the screen at 200 percent.
             TCase{96, 2, 20, 20, 200, true},
             TCase{120, 1.5, 20, 25, 188, true}, // 187.5 goes to the even 188
         }) {
        const TDisplayScale scale{c.dpi, c.ratio};
        EXPECT_EQ(DefAdjust(c.pixels, scale), c.adjusted) << c.dpi << " " << c.ratio << " " << c.pixels;
        EXPECT_EQ(DpiZoomPercent(scale), c.percent) << c.dpi << " " << c.ratio;
        EXPECT_EQ(IsDPIZoom(scale), c.zoom) << c.dpi << " " << c.ratio;
    }
}

TEST(DisplayScaling, ScreenlessScaleIsTheDesignResolution)
{
    const TDisplayScale scale = Display_Scale(nullptr);
    EXPECT_GT(scale.LogicalDpi, 0);
    EXPECT_GT(scale.PixelRatio, 0);
    EXPECT_EQ(DefAdjust(20), DefAdjust(20, scale));
}

} // namespace
