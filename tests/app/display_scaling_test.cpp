// The display scaling helpers: lengths and percentages at the usual
// resolutions, the choice of a larger image set, and the font fallback.
#include "app/scaling/display_scaling.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The table expects a length to be scaled by dpi/96 and rounded half to even, the percentage to
// include the pixel ratio as well, and zoom only above 100 percent. For example, 15 px at 144 dpi
// is 22.5, giving 22, while 72 dpi gives 75 percent and no zoom.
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
        // Streaming the inputs into each check names the failing row in the message.
        EXPECT_EQ(DefAdjust(c.pixels, scale), c.adjusted) << c.dpi << " " << c.ratio << " " << c.pixels;
        EXPECT_EQ(DpiZoomPercent(scale), c.percent) << c.dpi << " " << c.ratio;
        EXPECT_EQ(IsDPIZoom(scale), c.zoom) << c.dpi << " " << c.ratio;
    }
}

TEST(DisplayScaling, ScreenlessScaleIsTheDesignResolution)
{
    // With no screen the scale still has positive values, and the one-argument DefAdjust gives the
    // same length as it does with that scale.
    const TDisplayScale scale = Display_Scale(nullptr);
    EXPECT_GT(scale.LogicalDpi, 0);
    EXPECT_GT(scale.PixelRatio, 0);
    EXPECT_EQ(DefAdjust(20), DefAdjust(20, scale));
}

TEST(DisplayScaling, LargerImageSetsComeFromTheOwnerThenTheDataModule)
{
    // A list's parent is its owner; the data module is searched after the owner.
    QObject owner;
    QObject dataModule;
    // Names are a common prefix plus the square size, and the larger set is found by that name, as
    // the cases show.
    auto *buttons16 = new TImageList("ImgButtons16", {16, 16}, &owner);
    new TImageList("ImgButtons24", {24, 24}, &owner);
    new TImageList("ImgButtons32", {32, 32}, &dataModule);
    auto *tools32 = new TImageList("ImgTools32", {32, 32}, &owner);
    new TImageList("ImgTools64", {64, 64}, &dataModule);
    auto *menu16 = new TImageList("ImgMenu16", {16, 16}, &owner);
    // QObject takes no name in its constructor, so the new child is fetched as the owner's last
    // child and named there.
    new QObject(&owner); // another kind of object named like a sibling
    owner.children().last()->setObjectName("ImgMenu24");
    auto *big48 = new TImageList("ImgBig48", {48, 48}, &owner);
    new TImageList("ImgBig64", {64, 64}, &owner);
    // It has no parent, so nothing deletes it except the delete at the end.
    auto *orphan16 = new TImageList("ImgOrphan16", {16, 16});

    struct TCase {
        TImageList *list;
        int percent;
        const char *expected;
    };
    for (const TCase &c : {
             TCase{buttons16, 100, "ImgButtons16"},
             TCase{buttons16, 125, "ImgButtons16"},
             TCase{buttons16, 150, "ImgButtons24"}, // the owner's
             TCase{buttons16, 200, "ImgButtons32"}, // the data module's
             TCase{tools32, 150, "ImgTools32"},     // no 48 anywhere
             TCase{tools32, 250, "ImgTools64"},
             TCase{menu16, 150, "ImgMenu16"},       // the sibling is no image set
             TCase{big48, 200, "ImgBig48"},         // only 16 and 32 grow
             TCase{orphan16, 150, "ImgOrphan16"},   // no owner, no sibling
         })
        EXPECT_EQ(UpgradeImageListByDPI(c.list, c.percent, &dataModule)->objectName(), c.expected)
            << c.list->objectName().toStdString() << " at " << c.percent;
    // Without a data module, the owner's 24-pixel set is not taken in place of the wanted 32, so
    // the list comes back unchanged.
    EXPECT_EQ(UpgradeImageListByDPI(buttons16, 200, nullptr), buttons16);
    // A null list yields null.
    EXPECT_EQ(UpgradeImageListByDPI(nullptr, 200, &dataModule), nullptr);

    // The program-wide data module is the default one, and is forgotten with it.
    {
        // shared lives only in this block, so it is destroyed before the check below, which
        // expects the accessor to report null rather than the destroyed object.
        QObject shared;
        new TImageList("ImgOrphan24", {24, 24}, &shared);
        Set_Shared_Data_Module(&shared);
        EXPECT_EQ(UpgradeImageListByDPI(orphan16, 150, Shared_Data_Module())->objectName(), "ImgOrphan24");
    }
    EXPECT_EQ(Shared_Data_Module(), nullptr);
    delete orphan16;
}

class FontFallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first installed family serves as one known to be present. The assertions stop the
        // test when no family is installed or when missing_ happens to be installed, since the
        // cases below would then prove nothing.
        installed_ = QFontDatabase::families().value(0);
        ASSERT_FALSE(installed_.isEmpty());
        ASSERT_FALSE(QFontDatabase::families().contains(missing_, Qt::CaseInsensitive));
    }
    static QFont Font(const QString &family, int points)
    {
        QFont font;
        // With only one family set, family() reports exactly that one.
        font.setFamilies({family});
        font.setPointSize(points);
        return font;
    }
    QString installed_;
    const QString missing_ = QStringLiteral("Pagewright Missing Sans");
};

TEST_F(FontFallback, MissingFamilyBecomesTheFallbackOnePointSmaller)
{
    QWidget form;
    form.setFont(Font(missing_, 9));
    auto *layout = new QVBoxLayout(&form);
    auto *inherits = new QLabel("follows the form");
    auto *ownLabel = new QLabel("own font");
    ownLabel->setFont(Font(missing_, 14));
    auto *ownButton = new QPushButton("own font");
    ownButton->setFont(Font(missing_, 11));
    auto *otherFamily = new QLabel("another family");
    otherFamily->setFont(Font(installed_, 12));
    auto *edit = new QLineEdit; // neither label nor button
    edit->setFont(Font(missing_, 10));
    // Adding to a layout installed on form reparents each widget to form, so they are deleted with
    // it.
    for (QWidget *w : std::initializer_list<QWidget *>{inherits, ownLabel, ownButton, otherFamily, edit})
        layout->addWidget(w);

    ReplaceFontsIfNotInstalled(&form);

    struct TCase {
        QWidget *widget;
        const char *what;
        QString family;
        int points;
    };
    // The form and the labels and buttons using the missing family get the fallback one point
    // smaller, and an inheriting label follows the form. A line edit, and a label in an installed
    // family, are left alone.
    for (const TCase &c : {TCase{&form, "form", FALLBACK_FONT_FAMILY, 8},
                           TCase{inherits, "inheriting label", FALLBACK_FONT_FAMILY, 8},
                           TCase{ownLabel, "label", FALLBACK_FONT_FAMILY, 13},
                           TCase{ownButton, "button", FALLBACK_FONT_FAMILY, 10},
                           TCase{otherFamily, "label in another family", installed_, 12},
                           TCase{edit, "edit", missing_, 10}}) {
        EXPECT_EQ(c.widget->font().family(), c.family) << c.what;
        EXPECT_EQ(c.widget->font().pointSize(), c.points) << c.what;
    }
}

// Installed families keep their sizes too, so the one-point cut comes only with the replacement.
TEST_F(FontFallback, InstalledFamilyChangesNothing)
{
    QWidget form;
    form.setFont(Font(installed_, 9));
    auto *label = new QLabel("own font", &form);
    label->setFont(Font(installed_, 14));
    ReplaceFontsIfNotInstalled(&form);
    EXPECT_EQ(form.font().family(), installed_);
    EXPECT_EQ(form.font().pointSize(), 9);
    EXPECT_EQ(label->font().family(), installed_);
    EXPECT_EQ(label->font().pointSize(), 14);
}

} // namespace
