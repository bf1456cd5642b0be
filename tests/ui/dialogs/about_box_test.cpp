// The About box: the version text, the links and the icon from the data
// folder (or none).
#include "tests/ui/dialogs/dialog_test_support.h"

#include "ui/about/about_box.h"
#include "ui/about/product_info.h"

#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The cases show how the text is built: major, a dot, then minor. A nonzero release is appended
// straight after minor with no separator, so 2,9,1 gives "2.91" and 10,0,12 gives "10.012", while
// 2,9,0 stays "2.9".
TEST(AboutVersion, MajorDotMinorThenTheReleaseUnlessZero)
{
    struct TCase {
        int major, minor, release;
        const char *text;
    };
    for (const TCase &c : {TCase{2, 9, 0, "2.9"}, TCase{2, 9, 1, "2.91"}, TCase{0, 1, 0, "0.1"},
                           TCase{10, 0, 12, "10.012"}})
        EXPECT_EQ(Version_Number_Text(c.major, c.minor, c.release), c.text) << c.text;
    // The running program's version text must equal the text built from the compile-time
    // PW_VERSION numbers.
    EXPECT_EQ(Program_Version_Number(),
              Version_Number_Text(PW_VERSION_MAJOR, PW_VERSION_MINOR, PW_VERSION_RELEASE));
}

// Records what would have been opened in the browser.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    // Each URL passed to Open is appended here; the test removes it again with takeLast after each
    // link.
    QList<QUrl> opened;
public slots:
    // setUrlHandler finds this slot by the name "Open", so it must stay a slot taking a QUrl.
    void Open(const QUrl &url) { opened << url; }
};

class AboutBox : public DialogSandbox {};

TEST_F(AboutBox, ShowsTheVersionAndOpensTheThreeAddresses)
{
    // Nothing reaches a browser: the addresses are only recorded.
    TUrlRecorder recorder;
    // The unique_ptr's deleter acts as a scope guard. It unregisters both handlers even when an
    // ASSERT returns early, so no later test routes links to the destroyed recorder.
    const std::unique_ptr<void, void (*)(void *)> handlers(&recorder, [](void *) {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    });
    // Handlers are registered for both schemes, so each address reaches the recorder whichever
    // scheme it uses.
    QDesktopServices::setUrlHandler("https", &recorder, "Open");
    QDesktopServices::setUrlHandler("http", &recorder, "Open");
    TFm_About box;
    EXPECT_EQ(box.findChild<QLabel *>("lbVersion")->text(), "Version " + Program_Version_Number());
    EXPECT_EQ(box.findChild<QLabel *>("lbTitle")->text(), PRODUCT_NAME);

    struct TCase {
        const char *label;
        const char *caption;
        const char *address;
    };
    for (const TCase &c : {TCase{"lnkHome", "Website Home", PRODUCT_HOME_URL},
                           TCase{"lnkSupport", "Customer Support", PRODUCT_SUPPORT_URL},
                           TCase{"lnkForum", "Customer Community Forum", PRODUCT_FORUM_URL}}) {
        auto *link = box.findChild<QLabel *>(c.label);
        ASSERT_TRUE(link) << c.label;
        EXPECT_EQ(link->accessibleName(), c.caption);
        // The target is read from the label's own markup rather than from the constant, so the
        // test checks what the label really links to. The group captures everything up to the next
        // double quote.
        const auto href = QRegularExpression("href=\"([^\"]*)\"").match(link->text());
        ASSERT_TRUE(href.hasMatch()) << c.label;
        // Emitting the signal stands in for a click. The recorded address proves that the box
        // opens it through QDesktopServices.
        emit link->linkActivated(href.captured(1));
        ASSERT_FALSE(recorder.opened.isEmpty());
        // takeLast empties the list again, so each case checks only the address its own link
        // produced.
        EXPECT_EQ(recorder.opened.takeLast(), QUrl(c.address));
    }
}

TEST_F(AboutBox, IconComesFromTheDataFolderAndIsLeftOutWhenMissingOrBroken)
{
    struct TCase {
        const char *what;
        const char *svg; // nullptr: no file
        bool shown;
    };
    for (const TCase &c : {TCase{"missing", nullptr, false}, TCase{"broken", "<svg", false},
                           TCase{"present",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                                 "<rect width=\"64\" height=\"64\" rx=\"12\" fill=\"#2b7be4\"/></svg>",
                                 true}}) {
        SCOPED_TRACE(c.what);
        // The previous case's icon is wiped first, so a present icon cannot leak into the missing
        // case.
        QDir(shareDir_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(shareDir_ + "/icons"));
        if (c.svg)
            WriteFile(shareDir_ + "/icons/pagewright.svg", c.svg);
        TFm_About box;
        auto *icon = box.findChild<QLabel *>("imgIcon");
        ASSERT_TRUE(icon);
        // The label and Program_Icon must agree: both are empty for a missing or unparsable file,
        // and both are filled only for the valid SVG.
        EXPECT_EQ(!icon->pixmap().isNull(), c.shown);
        EXPECT_EQ(Program_Icon().isNull(), !c.shown);
    }
}

} // namespace

#include "about_box_test.moc"
