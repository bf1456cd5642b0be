// The notification windows offscreen: the toast's size, place, dragging,
// buttons and time-out; the web dialog's page, new windows and check box; the
// center against a stand-in news service on 127.0.0.1 (the edge cases of
// dismissing, ignoring and failing); the main window showing "launch" and
// waiting for "exit". Pictures of the windows are saved for a person to look
// at (PW_REPORT_PNG_DIR, else the build tree's notify-pictures folder); the
// picture tests run once more at QT_SCALE_FACTOR=2.
#include "ui/notify/notification_center.h"
#include "ui/notify/notification_simple.h"
#include "engine/notify/notification_store.h"
#include "ui/notify/notification_web.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

#include "platform/browser/browser_environment.h"
#include "programs/pagewright/external_address.h"
#include "programs/pagewright/main_browser_page.h"
#include "programs/pagewright/main_window.h"
#include "ui/scaling/display_scaling.h"
#include "base/settings/stored_settings.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/stand_in_server.h"

namespace {

// Builds a launch notification with fixed title and actions. The action button opens the news
// address; the cancel button means "later" for 3 days; the cross means "close". The flags only
// decide which of the two buttons is present.
TNotification Toast(const QString &id, const QString &message, bool action, bool cancel)
{
    TNotification notification;
    notification.Id = id;
    notification.When = "launch";
    notification.Title = "Pagewright 2.9 is out";
    notification.Message = message;
    notification.ActionButton.Present = action;
    notification.ActionButton.Action = "https://pagewright.example/news";
    notification.CancelButton.Present = cancel;
    notification.CancelButton.Action = "later";
    notification.CancelButton.LaterDays = 3;
    notification.CloseAction = "close";
    return notification;
}

const char kShortMessage[] = "A new version with <b>faster analysis</b> is ready.";

QString PictureFolder()
{
    // An empty variable counts as unset and falls back to the build tree's folder.
    const QString chosen = qEnvironmentVariable("PW_REPORT_PNG_DIR");
    return chosen.isEmpty() ? QStringLiteral(PW_BINARY_DIR "/notify-pictures") : chosen;
}

void SavePicture(QWidget *window, const QString &name)
{
    // Waiting lets pending events run before the window is grabbed.
    QTest::qWait(100);
    const QPixmap picture = window->grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(QDir().mkpath(PictureFolder()));
    const QString file = QStringLiteral("%1/%2@%3x.png").arg(PictureFolder(), name).arg(picture.devicePixelRatio());
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

// The controls that take the focus but have nothing for a screen reader to say.
QStringList Nameless(QWidget *window)
{
    QStringList nameless;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Skips controls that belong to another top-level window, that cannot take the focus, or
        // that are hidden inside this window.
        if (control->window() != window || control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window))
            continue;
        // A web page's own parts are read from the page.
        if (qobject_cast<QWebEngineView *>(control->parentWidget()))
            continue;
        // A control with no accessible interface, or a blank name, is listed as "ClassName
        // objectName".
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            nameless << control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
    }
    return nameless;
}

void Mouse(QWidget *target, QEvent::Type type, QPoint global)
{
    // The event carries both the local point, mapped from the global one, and the global point
    // itself, because the toast's drag code may use either.
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // A press carries the left button. A move carries no button but reports the left one held,
    // which makes it a drag. A release reports nothing held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, QPointF(global), button, held, Qt::NoModifier);
    // sendEvent delivers the event at once, so the toast's position can be checked right after
    // each call.
    QApplication::sendEvent(target, &event);
}

bool Visible(const QPointer<QWidget> &window)
{
    // The QPointer goes null once the window is deleted, so a deleted window counts as not
    // visible.
    return window && window->isVisible();
}

// Answers nothing; the main window asks nothing in these tests.
class TQuietDialogs : public IWindowDialogs {
public:
    void Inform(QWidget *, const QString &, const QString &, QMessageBox::Icon) override {}
    bool AskYesNo(QWidget *, const QString &, const QString &, QMessageBox::Icon) override { return false; }
    TAnswer AskYesNoCancel(QWidget *, const QString &, const QString &, QMessageBox::Icon) override { return No; }
    QString OpenFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    bool ChooseColor(QWidget *, QColor &, QList<QColor> &) override { return false; }
    bool ShowOptions(QWidget *) override { return false; }
    bool ShowProjectSettings(QWidget *, TEngineSelections &) override { return false; }
    void ShowAbout(QWidget *) override {}
};

// A stand-in news service: the document at /notify/, pages beside it.
class NotifyWindows : public SettingsSandbox {
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        // The handler reads `document` at request time, so Serve can change the answer between
        // launches. /page returns fixed HTML with one link that opens a new window and one link to
        // a local file.
        server = std::make_unique<TStandInServer>([this](const TRecordedRequest &request) {
            TCannedReply reply;
            if (request.Target.startsWith("/notify/")) {
                reply = document;
            } else if (request.Target == "/page") {
                reply.Body = "<html><body style='font-family: sans-serif; margin: 24px'>"
                             "<h2 style='color:#2983CC'>Pagewright 2.9</h2>"
                             "<p>Monitoring now keeps a year of positions and the report has a new "
                             "keyword cloud.</p><p><a id='more' href='/other' target='_blank'>Read more</a></p>"
                             "<p><a id='local' href='file:///etc/hostname'>A local file</a></p></body></html>";
            } else {
                reply.Body = "<html><body>other</body></html>";
            }
            return reply;
        });
        ASSERT_TRUE(server->start());
        // Three seconds of read time-out. The failure test lowers it to keep time-outs short.
        options.Model.Http.ReadTimeoutMs = 3000;
        // Addresses the center would open are recorded in `opened` instead of going to a browser.
        options.Model.OpenAddress = [this](const QString &address) { opened << address; };
    }
    void TearDown() override
    {
        // The center is destroyed before the server it fetched from.
        center.reset();
        server.reset();
        SettingsSandbox::TearDown();
    }
    QString Base() const { return "http://" + server->Authority() + "/notify/"; }
    QString Page() const { return "http://" + server->Authority() + "/page"; }
    void Serve(const QByteArray &json)
    {
        // Starts from a fresh reply so nothing from an earlier reply stays. Only the JSON content
        // type and the body are set; the rest keeps TCannedReply's defaults.
        document = TCannedReply();
        document.Headers = {{"Content-Type", "application/json"}};
        document.Body = json;
    }
    // A fresh center (a new start of the program); the window it shows at
    // launch, or null when it shows none.
    QWidget *Launch()
    {
        // The old center must go first, so the new one behaves like a new start and finds only
        // what the stored read-marks say.
        center.reset();
        center = std::make_unique<TNotificationCenter>(nullptr, "Pagewright", Base(), "English", options);
        // Waits up to ten seconds for the download to end. Processing events afterwards gives the
        // launch window the chance to show.
        EXPECT_TRUE(WaitUntil([&] { return !center->Model()->Downloading(); }, 10000));
        QCoreApplication::processEvents();
        return center->VisibleNotification();
    }

    std::unique_ptr<TStandInServer> server;
    TCannedReply document;
    TNotificationCenterOptions options;
    std::unique_ptr<TNotificationCenter> center;
    QStringList opened;
};

class NotifyPictures : public NotifyWindows {};

} // namespace

TEST_F(NotifyWindows, ToastSitsInTheCornerAndGrowsWithItsMessage)
{
    // Positions are checked against the primary screen's available area, not its full geometry.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QString longMessage;
    // Twelve repeats make a message long enough to need several lines. The 400 repeats below make
    // one taller than the screen.
    for (int i = 0; i < 12; ++i)
        longMessage += "Every report now has a keyword cloud and a suggestions page. ";
    QString endless;
    for (int i = 0; i < 400; ++i)
        endless += "An endless message from a confused service. ";
    const struct {
        const char *name;
        QString message;
        bool action, cancel;
    } cases[] = {{"short, both buttons", kShortMessage, true, true},
                 {"short, no buttons", kShortMessage, false, false},
                 {"long, one button", longMessage, false, true},
                 {"endless", endless, true, true}};
    std::map<std::string, int> heights;
    for (const auto &c : cases) {
        auto *toast = new TfmNotificationSimple("Pagewright", Toast("n", c.message, c.action, c.cancel), {});
        toast->show();
        QCoreApplication::processEvents();
        // Width and corner margins are given in unscaled pixels and passed through DefAdjust, so
        // the same expectations hold at scale factor 2.
        EXPECT_EQ(toast->width(), DefAdjust(440)) << c.name;
        EXPECT_EQ(toast->frameGeometry().right(), area.right() - DefAdjust(10)) << c.name;
        EXPECT_EQ(toast->frameGeometry().bottom(), area.bottom() - DefAdjust(10)) << c.name;
        EXPECT_EQ(toast->ActionButton()->isVisible(), c.action) << c.name;
        EXPECT_EQ(toast->CancelButton()->isVisible(), c.cancel) << c.name;
        // The whole message shows (unless the screen is too small for it).
        const QLabel *message = toast->MessageLabel();
        // An endless message cannot fit on the screen, so only the other cases must show the
        // message at full height.
        if (std::string(c.name) != "endless") {
            EXPECT_GE(message->height(), message->heightForWidth(message->width())) << c.name;
        }
        const int bottom = message->geometry().bottom();
        if (c.action || c.cancel) {
            const QPushButton *button = c.action ? toast->ActionButton() : toast->CancelButton();
            EXPECT_GT(button->y(), bottom) << c.name;
            // A button lies below the message and ends inside the toast.
            EXPECT_LT(button->geometry().bottom(), toast->height()) << c.name;
        } else {
            // Without buttons the toast ends just above where they would be.
            EXPECT_LE(toast->height() - bottom, DefAdjust(20)) << c.name;
        }
        heights[c.name] = toast->height();
        // Discard is used instead of delete while the toast is still live in the event loop.
        toast->Discard();
    }
    // Adding the buttons grows the toast by exactly DefAdjust(32) + DefAdjust(18). Each term is
    // scaled on its own so that rounding at scale 2 matches.
    EXPECT_EQ(heights["short, both buttons"] - heights["short, no buttons"], DefAdjust(32) + DefAdjust(18));
    EXPECT_GT(heights["long, one button"], heights["short, both buttons"]);
    // The endless toast is capped at the available height minus the two 10-pixel margins.
    EXPECT_LE(heights["endless"], area.height() - 2 * DefAdjust(10));
}

TEST_F(NotifyWindows, ToastMovesOnlyRightAndGoesAwayOnlyPastAFifth)
{
    const struct {
        const char *name;
        int part; // 0 background, 1 title, 2 message
        QPoint moved;
        int offset;           // where it lies while dragged
        bool faded;
        const char *decided;  // on release; "" none (it snaps back)
    } cases[] = {
        {"a click", 0, {0, 0}, 0, false, "activate"},
        {"a click on the title", 1, {0, 0}, 0, false, "activate"},
        {"a short push", 2, {50, 30}, 50, false, ""},
        {"just a fifth", 0, {88, 0}, 88, false, ""},
        {"past a fifth", 1, {89, -40}, 89, true, "close"},
        {"to the left", 0, {-60, 0}, 0, false, ""},
        {"far right", 2, {2000, 0}, 440, true, "close"},
    };
    // The toast is 440 wide, so a fifth is 88. A drag of 88 leaves it opaque and it snaps back; 89
    // fades it and closes it on release. Vertical movement and drags to the left never move it,
    // and far drags stop at 440.
    for (const auto &c : cases) {
        TNotification notification = Toast("n", kShortMessage, true, true);
        auto *toast = new TfmNotificationSimple("Pagewright", notification, {});
        QPointer<QWidget> alive(toast);
        QStringList decisions;
        QObject::connect(toast, &TfmNotificationSimple::ActionChosen,
                         [&](const QString &action, int) { decisions << action; });
        toast->show();
        QCoreApplication::processEvents();
        QWidget *parts[] = {toast, toast->TitleLabel(), toast->MessageLabel()};
        QWidget *part = parts[c.part];
        const QPoint home = toast->pos();
        const QPoint start = part->mapToGlobal(QPoint(5, 5));
        // The drag distances are in unscaled pixels, so the threshold of a fifth holds at either
        // scale.
        const QPoint moved(DefAdjust(c.moved.x()), DefAdjust(c.moved.y()));
        Mouse(part, QEvent::MouseButtonPress, start);
        if (!c.moved.isNull()) {
            // The move is sent in two steps, halfway and then full, as a real drag would arrive.
            Mouse(part, QEvent::MouseMove, start + moved / 2);
            Mouse(part, QEvent::MouseMove, start + moved);
        }
        EXPECT_EQ(toast->pos(), home + QPoint(DefAdjust(c.offset), 0)) << c.name;
        EXPECT_EQ(toast->windowOpacity() < 1.0, c.faded) << c.name;
        if (c.faded) {
            // A faded toast sits at 150/255 opacity while dragged.
            EXPECT_NEAR(toast->windowOpacity(), 150 / 255.0, 0.01) << c.name;
        }
        Mouse(part, QEvent::MouseButtonRelease, start + moved);
        // An empty expected decision means none. The toast must then be back at its start and
        // fully opaque.
        EXPECT_EQ(decisions.join(','), QString::fromLatin1(c.decided)) << c.name;
        if (decisions.isEmpty()) {
            EXPECT_EQ(toast->pos(), home) << c.name;
            EXPECT_EQ(toast->windowOpacity(), 1.0) << c.name;
            toast->Discard();
        } else {
            // Without a center to apply the decision the toast stays as it is.
            delete alive.data();
        }
    }
}

TEST_F(NotifyWindows, ToastButtonsCrossAndTimeOutCarryTheirDecisions)
{
    const struct {
        const char *name;
        bool buttons;
        int control; // 0 More Info, 1 Later, 2 cross, 3 nothing (wait)
        const char *decided;
        int days;
    } cases[] = {
        {"more info", true, 0, "https://pagewright.example/news", 0},
        {"later", true, 1, "later", 3},
        {"cross", true, 2, "close", 0},
        {"ignored with buttons", true, 3, "", 0},
        {"ignored without buttons", false, 3, "timeout", 0},
    };
    for (const auto &c : cases) {
        // The fourth argument gives a 200 ms time-out, so the 500 ms wait below lets it run out.
        auto *toast = new TfmNotificationSimple("Pagewright", Toast("n", kShortMessage, c.buttons, c.buttons), {}, 200);
        QPointer<QWidget> alive(toast);
        QStringList decisions;
        // -99 shows whether ActionChosen was ever emitted.
        int days = -99;
        QObject::connect(toast, &TfmNotificationSimple::ActionChosen, [&](const QString &action, int laterDays) {
            decisions << action;
            days = laterDays;
        });
        toast->show();
        QAbstractButton *controls[] = {toast->ActionButton(), toast->CancelButton(), toast->CloseCross()};
        if (c.control < 3)
            QTest::mouseClick(controls[c.control], Qt::LeftButton);
        else
            QTest::qWait(500);
        // Ignoring a toast that has buttons reports nothing, while ignoring one without buttons
        // reports "timeout". "More info" reports its address with 0 days, and "later" reports the
        // 3 days from Toast.
        EXPECT_EQ(decisions.join(','), QString::fromLatin1(c.decided)) << c.name;
        if (!decisions.isEmpty()) {
            EXPECT_EQ(days, c.days) << c.name;
        }
        // Each toast is deleted through the QPointer, which is null if the toast already deleted
        // itself.
        delete alive.data();
    }
}

TEST_F(NotifyWindows, ToastMessageIsDefusedAndItsLinksOpenOnlyWebAddresses)
{
    TfmNotificationSimple toast("Pagewright",
                                Toast("n", "<img src='/etc/x.png'><table><tr><td>See</td></tr></table> "
                                           "<a href='https://pagewright.example/'>news</a>",
                                      true, false),
                                [this](const QString &address) { opened << address; });
    // The image and table markup are dropped, while the cell text and the https link stay.
    EXPECT_EQ(toast.MessageLabel()->text(), "See <a href=\"https://pagewright.example/\">news</a>");
    EXPECT_EQ(toast.MessageLabel()->textFormat(), Qt::RichText);
    EXPECT_EQ(toast.TitleLabel()->textFormat(), Qt::PlainText);
    // With external links off, every link goes through the handler, which passes on only the https
    // address and ignores file, mailto and bare text.
    EXPECT_FALSE(toast.MessageLabel()->openExternalLinks());
    // Emitting linkActivated directly stands for a click on each link.
    for (const char *link : {"https://pagewright.example/", "file:///etc/passwd", "mailto:a@b.example", "x"})
        emit toast.MessageLabel()->linkActivated(QString::fromLatin1(link));
    EXPECT_EQ(opened, QStringList{"https://pagewright.example/"});
}

TEST_F(NotifyWindows, WebDialogShowsOnlyWebPagesAndSendsNewWindowsToTheBrowser)
{
    TNotification notification;
    notification.Id = "web";
    notification.Title = "What's new";
    notification.Url = Page();
    auto *dialog = new TfmNotificationWeb(notification, [this](const QString &address) { opened << address; });
    std::unique_ptr<QWidget> owner(dialog);
    // With WA_DeleteOnClose off, the unique_ptr stays the only owner of the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy loaded(dialog->Page(), &QWebEnginePage::loadFinished);
    dialog->show();
    // Up to 30 seconds for the page to finish loading, because the web engine may start slowly
    // offscreen.
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() > 0; }, 30000));
    EXPECT_TRUE(loaded.at(0).at(0).toBool());
    EXPECT_EQ(dialog->windowTitle(), "What's new");
    EXPECT_EQ(dialog->size(), QSize(DefAdjust(551), DefAdjust(421)));
    // The dialog is centred on the available area to within 4 pixels, measured as a Manhattan
    // distance.
    EXPECT_LE((dialog->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center())
                  .manhattanLength(),
              4);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    // Neither a check box nor a Close button: no bottom panel.
    EXPECT_FALSE(dialog->BottomPanel()->isVisible());
    // The page zoom follows the scale, so at QT_SCALE_FACTOR=2 DefAdjust(100)/100 is 2.0.
    EXPECT_DOUBLE_EQ(dialog->Page()->zoomFactor(), DefAdjust(100) / 100.0);

    // A link to a new window opens in the user's browser when the user clicks it.
    QPoint link;
    bool found = false;
    // The script returns the link's centre in CSS pixels.
    dialog->Page()->runJavaScript("var r = document.getElementById('more').getBoundingClientRect();"
                                  "[r.left + r.width / 2, r.top + r.height / 2];",
                                  [&](const QVariant &centre) {
                                      const QVariantList xy = centre.toList();
                                      const qreal zoom = dialog->Page()->zoomFactor();
                                      // The centre is multiplied by the zoom to get widget
                                      // coordinates. For example, (50, 100) at zoom 2 gives (100,
                                      // 200).
                                      link = QPoint(qRound(xy.value(0).toDouble() * zoom), qRound(xy.value(1).toDouble() * zoom));
                                      found = true;
                                  });
    ASSERT_TRUE(WaitUntil([&] { return found; }, 5000));
    // Clicks go to the focus proxy, the view's surface that receives input.
    QWidget *surface = dialog->Browser()->focusProxy();
    ASSERT_TRUE(surface);
    // A busy renderer may drop a click that comes before it takes input, so
    // the click is repeated (a bounded number of times) until it lands.
    for (int attempt = 0; attempt < 10 && opened.isEmpty(); ++attempt) {
        QTest::mouseMove(surface, link);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, link);
        WaitUntil([&] { return !opened.isEmpty(); }, 2000);
    }
    ASSERT_FALSE(opened.isEmpty());
    // (a repeated click that landed late opens the same address again)
    for (const QString &address : opened)
        EXPECT_EQ(address, "http://" + server->Authority() + "/other");
    // Clicking the local-file link must leave the page where it was, so file: navigation is not
    // followed.
    dialog->Page()->runJavaScript("document.getElementById('local').click();");
    QTest::qWait(500);
    EXPECT_EQ(dialog->Page()->url().toString(), Page());

    // file:, javascript: and ftp: addresses are all rejected as notification web addresses.
    for (const char *address : {"file:///etc/hostname", "javascript:alert(1)", "ftp://x.example/"})
        EXPECT_FALSE(IsNotificationWebAddress(QString::fromLatin1(address))) << address;
}

TEST_F(NotifyWindows, WebDialogCloseButtonAndCheckBoxDecideOnce)
{
    const struct {
        const char *name;
        bool box, checked, closeButton;
        const char *negative;
        const char *decided;
        int days;
    } cases[] = {
        {"closed, box checked", true, true, false, "", "close", -1},
        {"closed, box unchecked", true, false, false, "", "later", 0},
        {"Close, box checked", true, true, true, "later", "close", -1},
        {"Close opens an offer", true, true, true, "https://x.example/", "https://x.example/", 5},
        {"Close without a box", false, false, true, "later", "later", 5},
    };
    // Closing the window reports "close" with -1 days when the box is checked, and "later" with 0
    // days when it is not. Close with the box checked turns a "later" action into "close" with -1
    // days, but passes an address on with LaterDays 5. Without a box, Close reports "later" with 5
    // days.
    for (const auto &c : cases) {
        TNotification notification;
        notification.Id = "web";
        notification.Url = "http://127.0.0.1:1/"; // nothing to show is fine here
        notification.CloseCheckboxTitle = c.box ? "Never again" : "";
        notification.CloseCheckboxChecked = c.checked;
        notification.CancelButton.Present = c.closeButton;
        notification.CancelButton.Caption = "Not now";
        notification.CancelButton.Action = c.negative;
        notification.CancelButton.LaterDays = 5;
        auto *dialog = new TfmNotificationWeb(notification, {});
        QPointer<QWidget> alive(dialog);
        QStringList decisions;
        int days = -99;
        QObject::connect(dialog, &TfmNotificationWeb::ActionChosen, [&](const QString &action, int laterDays) {
            decisions << action;
            days = laterDays;
        });
        dialog->show();
        // The check box shows only when it has a title, and the Close button only when a cancel
        // button is present.
        EXPECT_EQ(dialog->CheckBox()->isVisible(), c.box) << c.name;
        EXPECT_EQ(dialog->CloseButton()->isVisible(), c.closeButton) << c.name;
        if (c.closeButton) {
            // The cancel button's caption replaces the text on the Close button.
            EXPECT_EQ(dialog->CloseButton()->text(), "Not now");
            QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        } else {
            dialog->close();
        }
        dialog->reject(); // a second way out changes nothing
        EXPECT_EQ(decisions.join(','), QString::fromLatin1(c.decided)) << c.name;
        // Every case expects exactly one decision, even though reject is called after the first
        // way out.
        EXPECT_EQ(days, c.days) << c.name;
        EXPECT_FALSE(Visible(alive)) << c.name;
        delete alive.data();
    }
}

TEST_F(NotifyWindows, TheFirstLaunchNotificationDismissedTheSecondShows)
{
    // spring and summer are both launch notifications, and bye is shown only at exit.
    Serve(R"({"spring": {"when": "launch", "title": "Spring sale"},)"
          R"( "summer": {"when": "launch", "title": "Summer news"}, "bye": {"when": "exit", "title": "Bye"}})");
    // Marking spring as read for 365 days leaves summer as the one to show.
    MarkNotificationAsRead("spring", 365, Now_DateTime());
    auto *toast = qobject_cast<TfmNotificationSimple *>(Launch());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->TitleLabel()->accessibleName(), "Summer news");
    EXPECT_EQ(toast->windowTitle(), "Summer news");
    EXPECT_TRUE(center->NotificationVisible());
    // While it is open no other notification shows, not even at exit.
    center->ShowNotification("exit");
    EXPECT_EQ(center->VisibleNotification(), toast);
    QTest::mouseClick(toast->CloseCross(), Qt::LeftButton);
    EXPECT_FALSE(center->NotificationVisible());
    // After the cross, summer still counts as read 54750 days on.
    EXPECT_TRUE(IsNotificationRead("summer", Now_DateTime() + 365 * 150));
}

TEST_F(NotifyWindows, WebNotificationWithTheBoxCheckedNeverReturnsUncheckedReturnsAtTheNextLaunch)
{
    // The test runs once with the box unchecked and once with it checked.
    for (const bool checked : {false, true}) {
        Serve(QStringLiteral(R"({"web": {"when": "launch", "url": "%1", "title": "News",)"
                             R"( "closeCheckboxTitle": "Don't show again"}})")
                  .arg(Page())
                  .toUtf8());
        // Resets the read-mark left by the previous round to a time already past, so "web" is due
        // again at this launch.
        MarkNotificationAsRead("web", 0, Now_DateTime() - 1);
        auto *dialog = qobject_cast<TfmNotificationWeb *>(Launch());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->CheckBox()->text(), "Don't show again");
        EXPECT_FALSE(dialog->CloseButton()->isVisible());
        dialog->CheckBox()->setChecked(checked);
        QPointer<QWidget> alive(dialog);
        dialog->close();
        EXPECT_FALSE(center->NotificationVisible());
        // The closed dialog deletes itself; the QPointer goes null within five seconds.
        EXPECT_TRUE(WaitUntil([&] { return !alive; }, 5000));
        // An unchecked box lets the page return at the next launch. A checked box keeps it away.
        EXPECT_EQ(Launch() != nullptr, !checked) << checked;
    }
}

TEST_F(NotifyWindows, AnIgnoredToastGoesAwayByItselfAndComesBack)
{
    Serve(R"({"tip": {"when": "launch", "title": "Tip", "message": "Drag a keyword to reorder."}})");
    // A 300 ms toast time-out lets the toast hide itself while the test waits.
    options.ToastTimeoutMs = 300;
    QPointer<QWidget> toast = Launch();
    ASSERT_TRUE(Visible(toast));
    EXPECT_TRUE(WaitUntil([&] { return !Visible(toast); }, 3000));
    EXPECT_FALSE(center->NotificationVisible());
    // Going away by time-out does not mark the tip as read, so the next launch shows it again.
    EXPECT_FALSE(IsNotificationRead("tip", Now_DateTime()));
    EXPECT_TRUE(Launch());
}

TEST_F(NotifyWindows, NothingShowsWhenTheServiceFailsNotAtLaunchNorAtExit)
{
    const struct {
        const char *name;
        TCannedReply reply;
    } cases[] = {
        {"not JSON", {200, {{"Content-Type", "text/html"}}, "<html>{\"a\": {\"when\": \"launch\"}}</html>"}},
        {"a time-out", {200, {}, "", 0, true}},
    };
    // A short read time-out keeps the time-out case from slowing the test.
    options.Model.Http.ReadTimeoutMs = 300;
    for (const auto &c : cases) {
        document = c.reply;
        // A reply with the wrong content type and a reply that times out both leave nothing at
        // launch.
        EXPECT_EQ(Launch(), nullptr) << c.name;
        QElapsedTimer clock;
        clock.start();
        center->ShowNotification("exit");
        // After a failed download, exit neither shows anything nor waits a second.
        EXPECT_LT(clock.elapsed(), 1000) << c.name;
        EXPECT_EQ(center->VisibleNotification(), nullptr) << c.name;
    }
}

TEST_F(NotifyWindows, ExitWaitsForTheUsersDecision)
{
    Serve(R"({"bye": {"when": "exit", "title": "Before you go", "message": "Tell us what you think.",)"
          R"( "buttons": {"btnCancel": {"caption": "Not now", "action": "later", "actionLaterDays": 2}}}})");
    // The only notification is for exit, so launch shows nothing.
    EXPECT_EQ(Launch(), nullptr);
    QPointer<TfmNotificationSimple> shown;
    // ShowNotification("exit") below waits for the user's choice. This timer fires during that
    // wait, finds the toast and presses "Not now".
    QTimer::singleShot(300, [&] {
        shown = qobject_cast<TfmNotificationSimple *>(center->VisibleNotification());
        if (shown)
            QTest::mouseClick(shown->CancelButton(), Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    center->ShowNotification("exit");
    // At least 250 ms pass, which shows the exit call waited for the timer's click.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_FALSE(center->NotificationVisible());
    EXPECT_TRUE(IsNotificationRead("bye", Now_DateTime() + 1.9));
    // "later" with 2 days marks bye read just short of two days, not past them.
    EXPECT_FALSE(IsNotificationRead("bye", Now_DateTime() + 2.1));
}

TEST_F(NotifyWindows, MainWindowShowsLaunchAndWaitsForExitOnlyWithAServiceAddress)
{
    Serve(R"({"hello": {"when": "launch", "title": "Hello"}, "bye": {"when": "exit", "title": "Bye",)"
          R"( "buttons": {"btnAction": {"action": "close"}}}})");
    // Finds the first visible toast among the top-level windows, or null.
    auto openToast = [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *toast = qobject_cast<TfmNotificationSimple *>(window); toast && toast->isVisible())
                return toast;
        return static_cast<TfmNotificationSimple *>(nullptr);
    };
    TQuietDialogs dialogs;
    {
        auto window = std::make_unique<TFm_Main>(dialogs);
        window->show();
        QTest::qWait(300);
        window->close();
    }
    EXPECT_TRUE(server->Requests().isEmpty()); // no address: no request at all

    // Storing the service address is what makes the next main window fetch notifications.
    StoreSetting(*FindStoredSetting(SettingName::NotificationService), Base());
    auto window = std::make_unique<TFm_Main>(dialogs);
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return openToast() != nullptr; }, 10000));
    EXPECT_EQ(openToast()->windowTitle(), "Hello");
    ASSERT_EQ(server->Requests().size(), 1);
    // The request goes to the service path with the build, language and Windows version in its
    // query.
    EXPECT_TRUE(server->Targets().at(0).startsWith("/notify/?build=") && server->Targets().at(0).contains("&language=English&winversion="));
    QTest::mouseClick(openToast()->CloseCross(), Qt::LeftButton);

    QString exitTitle;
    // Closing the window shows the exit notification and waits. This timer presses its action
    // button during that wait.
    QTimer::singleShot(300, [&] {
        if (TfmNotificationSimple *toast = openToast()) {
            exitTitle = toast->windowTitle();
            QTest::mouseClick(toast->ActionButton(), Qt::LeftButton);
        }
    });
    // close returns only after the exit toast has been answered, so exitTitle is set by then.
    window->close();
    EXPECT_EQ(exitTitle, "Bye");
    // The "close" action marks bye as read for at least 365 days.
    EXPECT_TRUE(IsNotificationRead("bye", Now_DateTime() + 365));
    window.reset();
}

TEST_F(NotifyPictures, ToastsAndTheWebDialog)
{
    QString longMessage = "<p>Pagewright 2.9 measures your pages <b>twice as fast</b> and keeps a year of "
                          "search positions for every monitored project.</p><p>The report has a new keyword "
                          "cloud, the suggestions are sorted by how much they help, and the monitoring charts "
                          "can be exported. <a href='https://pagewright.example/news'>Read the release notes</a>."
                          "</p><ul><li>Faster analysis</li><li>Longer history</li><li>Better suggestions</li></ul>";
    const struct {
        const char *name;
        QString message;
        bool buttons;
    } toasts[] = {{"notify-toast-buttons", kShortMessage, true},
                  {"notify-toast-plain", kShortMessage, false},
                  {"notify-toast-long", longMessage, true}};
    // Each toast must give every focusable control a name before its picture is saved.
    for (const auto &t : toasts) {
        TNotification notification = Toast("n", t.message, t.buttons, t.buttons);
        auto *toast = new TfmNotificationSimple("Pagewright", notification, {}, 0);
        toast->show();
        EXPECT_TRUE(Nameless(toast).isEmpty()) << Nameless(toast).join(", ").toStdString();
        SavePicture(toast, t.name);
        toast->Discard();
    }

    TNotification notification;
    notification.Id = "web";
    notification.Title = "What's new in Pagewright";
    notification.Url = Page();
    notification.CloseCheckboxTitle = "Do not show this anymore";
    notification.CancelButton.Present = true;
    // The cancel button is present without a caption, so the dialog shows both the check box and
    // its own Close button.
    auto *dialog = new TfmNotificationWeb(notification, {});
    QSignalSpy loaded(dialog->Page(), &QWebEnginePage::loadFinished);
    dialog->show();
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() > 0; }, 30000));
    // Extra time after loading lets the page render before the picture is taken.
    QTest::qWait(700);
    EXPECT_TRUE(dialog->CheckBox()->isVisible());
    EXPECT_EQ(dialog->CloseButton()->text(), "Close"); // a btnCancel without caption keeps it
    EXPECT_TRUE(Nameless(dialog).isEmpty()) << Nameless(dialog).join(", ").toStdString();
    SavePicture(dialog, "notify-web-dialog");
    // Discard is used here instead of delete, and the short wait lets the dialog go before the
    // next test.
    dialog->Discard();
    QTest::qWait(100);
}

int main(int argc, char **argv)
{
    // The offscreen platform must be set before the QApplication is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser environment and the page scheme are prepared before the QApplication is built.
    PrepareBrowserProcessEnvironment(true);
    Register_Page_Command_Scheme();
    QApplication app(argc, argv);
    // Fusion style keeps the sizes and the saved pictures independent of the platform's own style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
