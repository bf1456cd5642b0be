// The notification model without windows: reading the service's document,
// picking a notification, the dismissal store and its values, the request,
// and the download and timers against a stand-in service on 127.0.0.1.
#include "engine/notify/notification_document.h"
#include "engine/notify/notification_model.h"
#include "engine/notify/notification_request.h"
#include "engine/notify/notification_store.h"
#include "engine/notify/toast_markup.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/settings_sandbox.h"
#include "tests/support/stand_in_server.h"

namespace {

QList<TNotification> Read(const char *json)
{
    const auto document = ReadNotificationDocument(QByteArray(json));
    EXPECT_TRUE(document.has_value()) << json;
    return document.value_or(QList<TNotification>());
}

QStringList Ids(const QList<TNotification> &notifications)
{
    QStringList ids;
    for (const TNotification &notification : notifications)
        ids << notification.Id;
    return ids;
}

// 15 March 2023, 06:00.
constexpr TDateTime kMarch15 = 45000.25;

} // namespace

TEST(NotificationDocument, KeepsTheServicesOrderAndSkipsWhatIsNoNotification)
{
    // QJsonObject alone would sort the names and put "alpha" first.
    const auto notifications =
        Read(R"({"zulu": {"when": "launch"}, "list": [1, {"a": 2}], "alpha": {"when": "launch"},)"
             R"( "t\u0061b\"x": {"s": "}\"{"}, "zulu": {"when": "exit"}, "num": 5})");
    EXPECT_EQ(Ids(notifications), (QStringList{"zulu", "alpha", "tab\"x"}));

    EXPECT_EQ(Ids(Read("\xEF\xBB\xBF{\"b\": {}, \"a\": {}}")), (QStringList{"b", "a"}));
    for (const char *notADocument : {"", "<html>Service down</html>", "[{\"when\": \"launch\"}]", "\"launch\"",
                                     "{\"a\": {\"when\": \"launch\"}", "{\"a\": {}} trailing", "null"})
        EXPECT_FALSE(ReadNotificationDocument(QByteArray(notADocument)).has_value()) << notADocument;
}

TEST(NotificationDocument, MissingAndMistypedMembersTakeTheirDefaults)
{
    const auto bare = Read(R"({"n": {}})").value(0);
    EXPECT_EQ(bare.When, "");
    EXPECT_FALSE(bare.IsWeb());
    EXPECT_FALSE(bare.ActionButton.Present || bare.CancelButton.Present);
    const TNotificationFormData data = NotificationFormData(bare);
    EXPECT_EQ(data.NotificationId, "n");
    EXPECT_EQ(data.CloseAction, "");
    EXPECT_EQ(data.CloseActionLaterDays, 0);
    EXPECT_EQ(data.ClickAction, "activate");
    EXPECT_EQ(data.ClickActionLaterDays, -1);

    const auto wrong = Read(R"({"n": {"when": true, "title": 5, "url": false, "closeCheckboxChecked": "true",)"
                            R"( "buttons": {"btnAction": "yes", "btnCancel": {"caption": 1}}, "action": 7}})")
                           .value(0);
    EXPECT_EQ(wrong.When, "");
    EXPECT_EQ(wrong.Title, "");
    EXPECT_FALSE(wrong.IsWeb());
    EXPECT_FALSE(wrong.CloseCheckboxChecked);
    EXPECT_FALSE(wrong.ActionButton.Present);
    // A button named without "action" closes, without days for 0 days.
    EXPECT_TRUE(wrong.CancelButton.Present);
    EXPECT_EQ(wrong.CancelButton.Caption, "");
    EXPECT_EQ(wrong.CancelButton.Action, "close");
    EXPECT_EQ(wrong.CancelButton.LaterDays, 0);
    EXPECT_EQ(wrong.ClickAction, "activate");

    const auto full = Read(R"({"n": {"when": "exit", "title": "T", "message": "<b>M</b>", "url": "https://x.example/",)"
                           R"( "width": 600, "height": 300.4, "closeCheckboxTitle": "Never", "closeCheckboxChecked": true,)"
                           R"( "buttons": {"btnAction": {"caption": "Go", "action": "https://x.example/buy",)"
                           R"( "actionLaterDays": 2}}, "closeAction": "later", "closeLaterDays": 7,)"
                           R"( "action": "later", "actionLaterDays": 1}})")
                          .value(0);
    const TNotificationFormData fullData = NotificationFormData(full);
    EXPECT_EQ(full.Width, 600);
    EXPECT_EQ(full.Height, 300);
    EXPECT_TRUE(full.CloseCheckboxChecked);
    EXPECT_EQ(fullData.PositiveAction, "https://x.example/buy");
    EXPECT_EQ(fullData.PositiveActionLaterDays, 2);
    EXPECT_EQ(fullData.NegativeAction, "close"); // no btnCancel
    EXPECT_EQ(fullData.CloseAction, "later");
    EXPECT_EQ(fullData.CloseActionLaterDays, 7);
    EXPECT_EQ(fullData.ClickAction, "later");
    EXPECT_EQ(fullData.ClickActionLaterDays, 1);
}

TEST(NotificationDocument, LaterDaysThatAreNoWholeNumberMeanForGood)
{
    const struct {
        const char *value;
        int days;
    } cases[] = {{"3", 3}, {"0", 0}, {"-2", -2}, {"2.5", -1}, {"\"3\"", -1}, {"null", -1},
                 {"1e12", -1}, {"2147483647", 2147483647}, {"true", -1}, {"3.0", 3}};
    for (const auto &c : cases) {
        const QByteArray json = QByteArray(R"({"n": {"closeLaterDays": )") + c.value + "}}";
        EXPECT_EQ(Read(json.constData()).value(0).CloseLaterDays, c.days) << c.value;
    }
}

TEST(NotificationDocument, WhenNamesAMomentOrATimer)
{
    const struct {
        const char *when;
        const char *text;
        int timer;
    } cases[] = {{"\"launch\"", "launch", 0}, {"5", "5", 5},       {"\"7\"", "7", 7}, {"\"07\"", "07", 0},
                 {"0", "0", 0},               {"-3", "-3", 0},     {"5.5", "5.5", 0}, {"35000", "35000", 35000},
                 {"35001", "35001", 0},       {"1e300", "1e+300", 0}};
    for (const auto &c : cases) {
        const QByteArray json = QByteArray(R"({"n": {"when": )") + c.when + "}}";
        const TNotification notification = Read(json.constData()).value(0);
        EXPECT_EQ(notification.When, c.text) << c.when;
        EXPECT_EQ(notification.TimerNumber(), c.timer) << c.when;
    }
}

TEST(NotificationDocument, PicksTheFirstUndismissedNotificationForTheMoment)
{
    const auto notifications = Read(R"({"old": {"when": "launch"}, "new": {"when": "launch"},)"
                                    R"( "bye": {"when": "exit"}, "t": {"when": 5}, "never": {}})");
    auto dismissed = [](QStringList ids) { return [ids](const QString &id) { return ids.contains(id); }; };
    EXPECT_EQ(PickNotification(notifications, "launch", dismissed({})), 0);
    EXPECT_EQ(PickNotification(notifications, "launch", dismissed({"old"})), 1);
    EXPECT_EQ(PickNotification(notifications, "launch", dismissed({"old", "new"})), -1);
    EXPECT_EQ(PickNotification(notifications, "exit", dismissed({"old"})), 2);
    EXPECT_EQ(PickNotification(notifications, "5", dismissed({})), 3);
    EXPECT_EQ(PickNotification(notifications, "", dismissed({})), -1); // "when" missing: never shown
}

TEST(NotificationDocument, TheCheckBoxDecidesOnlyForClosingAndLater)
{
    const struct {
        const char *action;
        int days;
        bool visible, checked;
        const char *wantAction;
        int wantDays;
    } cases[] = {
        {"", 0, true, true, "close", -1},         {"", 0, true, false, "later", 0},
        {"close", 0, true, true, "close", -1},    {"later", 9, true, false, "later", 0},
        {"later", 9, true, true, "close", -1},    {"later", 9, false, true, "later", 9},
        {"activate", 2, true, true, "activate", 2},
        {"https://x.example/", -1, true, false, "https://x.example/", -1},
    };
    for (const auto &c : cases) {
        const TNotificationDecision decision = WebDialogDecision(c.action, c.days, c.visible, c.checked);
        EXPECT_EQ(decision.Action, c.wantAction) << c.action << c.visible << c.checked;
        EXPECT_EQ(decision.LaterDays, c.wantDays) << c.action << c.visible << c.checked;
    }
}

TEST(ToastMarkup, KeepsTheSmallSubsetAndDefusesTheRest)
{
    const struct {
        const char *html;
        const char *safe;
    } cases[] = {
        {"<b>New</b> version<br/>out", "<b>New</b> version<br>out"},
        {"<P STYLE=\"x\">a</P>", "<p>a</p>"},
        {"<a href=\"https://x.example/?a=1&amp;b=2\" onclick=\"x()\">go</a>",
         "<a href=\"https://x.example/?a=1&amp;b=2\">go</a>"},
        {"<a href='file:///etc/passwd'>f</a>", "f</a>"},
        {"<a href=\"javascript:alert(1)\">j</a>", "j</a>"},
        {"<img src=\"/home/u/.face\" width=99999>x", "x"},
        {"<table><tr><td>cell</td></tr></table>", "cell"},
        {"<script>alert(1)</script>after", "after"},
        {"<style>p{font-size:999px}</style>text", "text"},
        {"<scriptx>keep</scriptx>", "keep"},
        {"1 < 2 & 3 > 2 &amp; &#8364; &copy; &bogus", "1 &lt; 2 &amp; 3 &gt; 2 &amp; &#8364; &copy; &amp;bogus"},
        {"<!-- hidden --><!DOCTYPE html>shown", "shown"},
        {"<b unfinished", "&lt;b unfinished"},
        {"<a title=\"x>y\" href=\"http://x.example/\">t</a>", "<a href=\"http://x.example/\">t</a>"},
        {"<a href=\"https://x.example/\"\">q</a>", "&lt;a href=\"https://x.example/\"\"&gt;q</a>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeToastHtml(QString::fromUtf8(c.html)), QString::fromUtf8(c.safe)) << c.html;
}

TEST(NotificationRequest, EncodesEachValueAsSearchKeywordsAre)
{
    EXPECT_EQ(NotificationRequestAddress("https://news.example/notify/", "1234", "Deutsch (Schweiz)", "debian 12"),
              "https://news.example/notify/?build=1234&language=Deutsch%20(Schweiz)&winversion=debian%2012");
    EXPECT_EQ(NotificationRequestAddress("http://h/notify/", "0", QString::fromUtf8("Français"), ""),
              "http://h/notify/?build=0&language=Fran%C3%A7ais&winversion=");
}

class NotificationStore : public SettingsSandbox {};

TEST_F(NotificationStore, KeepsEightByteDatesUnderNotify)
{
    MarkNotificationAsRead("promo", 3, kMarch15);
    MarkNotificationAsRead("a/b\\c%", 0, kMarch15);
    MarkNotificationAsRead("gone", -1, kMarch15);
    QSettings store(SettingsFile(), QSettings::IniFormat);
    // 45003.25 as a little-endian IEEE double.
    EXPECT_EQ(store.value("notify/notification-promo").toByteArray(), QByteArray::fromHex("0000000068f9e540"));
    // An id cannot open groups of its own.
    EXPECT_EQ(store.childGroups(), QStringList{"notify"});
    store.beginGroup("notify");
    EXPECT_TRUE(store.childGroups().isEmpty());
    EXPECT_TRUE(store.contains("notification-a%2Fb%5Cc%25"));
    TDateTime forGood = 0;
    ASSERT_TRUE(DateTimeFromBinary(store.value("notification-gone").toByteArray(), &forGood));
    // 200 calendar years: 48 leap days between 2023 and 2223.
    EXPECT_DOUBLE_EQ(forGood, kMarch15 + 200 * 365 + 48);
}

TEST_F(NotificationStore, HidesUntilTheMomentStoredAndNotAtIt)
{
    MarkNotificationAsRead("promo", 3, kMarch15);
    const double minute = 1.0 / 1440;
    EXPECT_TRUE(IsNotificationRead("promo", kMarch15));
    EXPECT_TRUE(IsNotificationRead("promo", kMarch15 + 3 - minute));
    EXPECT_FALSE(IsNotificationRead("promo", kMarch15 + 3));
    EXPECT_FALSE(IsNotificationRead("other", kMarch15));
    // 0 days: hidden only until the next chance.
    MarkNotificationAsRead("soon", 0, kMarch15);
    EXPECT_FALSE(IsNotificationRead("soon", kMarch15 + minute));
    // A value that is no date-time hides nothing.
    StoreValue("x", 1); // creates the file
    {
        QSettings store(SettingsFile(), QSettings::IniFormat);
        store.setValue("notify/notification-bad", QByteArray("1234567"));
    }
    EXPECT_FALSE(IsNotificationRead("bad", kMarch15));
}

// The model against a stand-in news service.
class NotificationModel : public SettingsSandbox {
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        server = std::make_unique<TStandInServer>([this](const TRecordedRequest &) { return reply; });
        ASSERT_TRUE(server->start());
        options.Http.ReadTimeoutMs = 2000;
        options.DownloadDeadlineMs = 5000;
        options.TimerUnitMs = 40;
        options.Clock = [this] { return now; };
        options.OpenAddress = [this](const QString &address) { opened << address; };
        options.ActivateMainWindow = [this] { ++activated; };
    }
    void TearDown() override
    {
        model.reset();
        server.reset();
        SettingsSandbox::TearDown();
    }
    QString Base() const { return "http://" + server->Authority() + "/notify/"; }
    void Serve(const QByteArray &json)
    {
        reply = TCannedReply();
        reply.Headers = {{"Content-Type", "application/json"}};
        reply.Body = json;
    }
    // Starts a model and waits until its download has ended.
    TNotificationModel &Load(QObject *timerOwner = nullptr)
    {
        model = std::make_unique<TNotificationModel>(Base() + "?build=0", options, timerOwner);
        moments = std::make_unique<QSignalSpy>(model.get(), &TNotificationModel::ShowRequested);
        model->Start();
        EXPECT_TRUE(WaitUntil([&] { return !model->Downloading(); }, 10000));
        return *model;
    }
    QStringList Moments() const
    {
        QStringList all;
        for (const QList<QVariant> &call : *moments)
            all << call.value(0).toString();
        return all;
    }
    QString StoredFor(const QString &id)
    {
        TDateTime until = 0;
        const QByteArray bytes = Open_Reg_Location().Value("notify/" + NotificationValueName(id)).toByteArray();
        if (!DateTimeFromBinary(bytes, &until))
            return "none";
        if (until > now + 365 * 199)
            return "for good";
        return QString::number(until - now);
    }

    std::unique_ptr<TStandInServer> server;
    TCannedReply reply;
    TNotificationModelOptions options;
    std::unique_ptr<TNotificationModel> model;
    std::unique_ptr<QSignalSpy> moments;
    TDateTime now = kMarch15;
    QStringList opened;
    int activated = 0;
};

TEST_F(NotificationModel, AsksWithBuildLanguageAndSystemAndShowsLaunchOnArrival)
{
    Serve(R"({"first": {"when": "launch"}})");
    const QString address = NotificationRequestAddress(Base(), Program_Build_Number(), "English", "debian 12");
    model = std::make_unique<TNotificationModel>(address, options, nullptr);
    QSignalSpy launched(model.get(), &TNotificationModel::ShowRequested);
    model->Start();
    ASSERT_TRUE(WaitUntil([&] { return launched.count() == 1; }, 10000));
    EXPECT_EQ(launched.at(0).at(0).toString(), "launch");
    ASSERT_EQ(server->Targets().size(), 1);
    EXPECT_EQ(server->Targets().at(0), "/notify/?build=" + Program_Build_Number() + "&language=English&winversion=debian%2012");
    EXPECT_TRUE(model->HasDocument());
    EXPECT_EQ(model->Pick("launch")->Id, "first");
}

TEST_F(NotificationModel, EveryFailedDownloadEndsWithoutADocumentOrAWord)
{
    const struct {
        const char *name;
        TCannedReply reply;
    } cases[] = {
        {"not JSON", {200, {{"Content-Type", "text/html"}}, "<html>Maintenance</html>"}},
        {"a JSON array", {200, {}, "[{\"when\": \"launch\"}]"}},
        {"status 500", {500, {}, "{\"a\": {\"when\": \"launch\"}}"}},
        {"a redirect", {302, {{"Location", "/elsewhere"}}, ""}},
        {"two megabytes", {200, {}, "", 0, false, 2 << 20}},
        {"a silent service", {200, {}, "", 0, true}},
    };
    options.Http.ReadTimeoutMs = 300;
    for (const auto &c : cases) {
        reply = c.reply;
        Load();
        EXPECT_FALSE(model->HasDocument()) << c.name;
        EXPECT_TRUE(Moments().isEmpty()) << c.name;
        EXPECT_FALSE(model->Pick("launch").has_value()) << c.name;
        EXPECT_FALSE(model->Pick("exit").has_value()) << c.name;
    }
}

TEST_F(NotificationModel, GivesUpATrickleAtTheDeadlineAndStopsADownloadWhenDestroyed)
{
    reply.Silent = true;
    options.Http.ReadTimeoutMs = 20000;
    options.DownloadDeadlineMs = 300;
    QElapsedTimer clock;
    clock.start();
    Load();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(model->HasDocument());

    // A download still waiting for the service does not hold up the program.
    options.DownloadDeadlineMs = 60000;
    model = std::make_unique<TNotificationModel>(Base(), options, nullptr);
    model->Start();
    ASSERT_TRUE(WaitUntil([&] { return server->Requests().size() == 2; }, 5000));
    clock.restart();
    model.reset();
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(NotificationModel, OneTimerPerNumberFiresOnceAfterThatManyUnits)
{
    Serve(R"({"a": {"when": 2}, "b": {"when": "2"}, "c": {"when": 3}, "d": {"when": 1.5}, "e": {"when": 7}})");
    QObject window;
    QTimer existing(&window);
    existing.setObjectName("notification_center_timer_7");
    options.TimerUnitMs = 100;
    QElapsedTimer clock;
    clock.start();
    Load(&window);
    QStringList names;
    for (QTimer *timer : model->Timers()) {
        names << timer->objectName();
        EXPECT_EQ(timer->parent(), &window);
    }
    EXPECT_EQ(names, (QStringList{"notification_center_timer_2", "notification_center_timer_3"}));
    ASSERT_TRUE(WaitUntil([&] { return Moments().size() == 3; }, 5000));
    EXPECT_GE(clock.elapsed(), 270); // 3 units, give or take a coarse timer's 5 percent
    EXPECT_EQ(Moments(), (QStringList{"launch", "2", "3"}));
    QTest::qWait(250);
    EXPECT_EQ(Moments().size(), 3); // each fired once
    // The timers go with the model; a component of another owner stays.
    model.reset();
    EXPECT_EQ(window.findChildren<QTimer *>().size(), 1);
}

TEST_F(NotificationModel, DecisionsMarkOpenAndActivateAsTheyShould)
{
    Load();
    const struct {
        const char *action;
        int days;
        const char *stored;
        const char *opened;
        int activated;
    } cases[] = {
        {"", 5, "for good", "", 0},
        {"close", 5, "for good", "", 0},
        {"later", 3, "3", "", 0},
        {"later", 0, "0", "", 0},
        {"later", -1, "for good", "", 0},
        {"activate", 2, "2", "", 1},
        {"https://x.example/offer", 5, "for good", "https://x.example/offer", 0},
        {"HTTP://x.example/", 5, "for good", "HTTP://x.example/", 0},
        {"http:no-host", 5, "for good", "", 0},
        {"javascript:alert(1)", 5, "none", "", 0},
        {"timeout", 5, "none", "", 0},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString id = QString::number(++n);
        opened.clear();
        activated = 0;
        model->ProcessAction(id, c.days, c.action);
        EXPECT_EQ(StoredFor(id), c.stored) << c.action;
        EXPECT_EQ(opened.join(' '), c.opened) << c.action;
        EXPECT_EQ(activated, c.activated) << c.action;
    }
}

TEST_F(NotificationModel, LaterForThreeDaysHidesUntilTheThirdDayIsOver)
{
    Serve(R"({"first": {"when": "launch"}, "second": {"when": "launch"}})");
    Load();
    EXPECT_EQ(model->Pick("launch")->Id, "first");
    model->ProcessAction("first", 3, "later");
    EXPECT_EQ(model->Pick("launch")->Id, "second");
    model->MarkNotificationAsRead("second", -1);
    for (const double days : {0.0, 1.0, 2.999}) {
        now = kMarch15 + days;
        EXPECT_FALSE(model->Pick("launch").has_value()) << days;
    }
    for (const double days : {3.0, 3.5, 30.0}) {
        now = kMarch15 + days;
        ASSERT_TRUE(model->Pick("launch").has_value()) << days;
        EXPECT_EQ(model->Pick("launch")->Id, "first") << days;
    }
}
