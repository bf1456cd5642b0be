/*
 * Fetches the notification document and turns it into show requests. Start runs one
 * TNotificationDownload thread, with a single-shot deadline that abandons it if it takes too long.
 * When the current download ends with a document, downloadEnded keeps the document, creates one
 * timer per distinct timer number and requests the launch moment; each timer then requests its own
 * number. Pick and ProcessAction read and write the dismissal store through the injected clock.
 * Abandoned downloads stay in FAllDownloads so that the destructor can stop them and wait for
 * them.
 */
#include "engine/notify/notification_model.h"

#include <QSet>
#include <QThread>

#include <algorithm>
#include <climits>

#include "base/settings/stored_settings.h"
#include "base/url/proxy_setting.h"
#include "engine/notify/notification_store.h"
#include "platform/http/ca_certificates.h"

// Fetches and reads the document; frees itself once it has ended.
class TNotificationDownload : public QThread {
public:
    TNotificationDownload(const QString &address, const THttpRequestOptions &options)
        : FAddress(address), FOptions(options)
    {
    }

    // Read on the user interface thread after the thread has finished.
    std::optional<QList<TNotification>> Document;

protected:
    void run() override
    {
        // Interruption is checked before and after the request, so a download abandoned meanwhile
        // never fills Document. downloadEnded treats an empty Document as having no document.
        if (isInterruptionRequested())
            return;
        // Stopping the thread (QThread::quit) ends the request's event loop.
        const THttpReply reply = HttpGet(FAddress, FOptions);
        if (!reply.Ok || isInterruptionRequested())
            return;
        Document = ReadNotificationDocument(reply.Body.toUtf8());
    }

private:
    const QString FAddress;
    const THttpRequestOptions FOptions;
};

// Starts from the notification profile and caps replies at 1 << 20 = 1048576 bytes. Extra CA
// certificates are added only when the configured PEM file loads; a load problem is dropped
// silently.
THttpRequestOptions Notification_Http_Options()
{
    THttpRequestOptions options = HttpProfileOptions(THttpProfile::Notification);
    options.MaxReplyBytes = 1 << 20;
    options.Proxy = StoredSettingValue(*FindStoredSetting(QLatin1String(kProxySettingName)));
    const QString pemFile = TServiceSettings::Load().CaCertificates;
    QList<QSslCertificate> certificates;
    QString problem;
    if (!pemFile.isEmpty() && LoadCaCertificates(pemFile, certificates, problem))
        options.ExtraCaCertificates += certificates;
    return options;
}

TNotificationModel::TNotificationModel(const QString &requestAddress, TNotificationModelOptions options,
                                       QObject *timerOwner, QObject *parent)
    : QObject(parent), FRequestAddress(requestAddress), FOptions(std::move(options)), FTimerOwner(timerOwner)
{
    // An empty clock function falls back to the real current time, so the store calls always have
    // a clock to call.
    if (!FOptions.Clock)
        FOptions.Clock = Now_DateTime;
    FDeadline.setSingleShot(true);
    connect(&FDeadline, &QTimer::timeout, this, &TNotificationModel::abandonDownload);
}

TNotificationModel::~TNotificationModel()
{
    abandonDownload();
    // A request ends as soon as its event loop is told to; wait for that so
    // that no thread outlives the program.
    for (const QPointer<TNotificationDownload> &download : std::as_const(FAllDownloads)) {
        if (!download)
            continue;
        download->requestInterruption();
        download->quit();
        if (download->wait(5000))
            delete download.data();
    }
    // Timers may belong to the timer owner rather than to the model, so they are deleted here;
    // QPointer skips any that are already gone.
    for (const QPointer<QTimer> &timer : std::as_const(FTimers))
        delete timer.data();
}

void TNotificationModel::Start()
{
    // Start runs at most once. With an empty address nothing is ever fetched, so no document,
    // timers or launch moment follow.
    if (FStarted || FRequestAddress.isEmpty())
        return;
    FStarted = true;
    auto *download = new TNotificationDownload(FRequestAddress, FOptions.Http);
    FDownload = download;
    FAllDownloads.append(download);
    // Both connections are queued to the model's thread, and deleteLater defers the deletion, so
    // the download still exists when downloadEnded reads its Document.
    connect(download, &QThread::finished, this, [this, download] { downloadEnded(download); });
    connect(download, &QThread::finished, download, &QObject::deleteLater);
    FDeadline.start(std::max(1, FOptions.DownloadDeadlineMs));
    download->start(QThread::LowPriority);
}

void TNotificationModel::abandonDownload()
{
    FDeadline.stop();
    if (!FDownload)
        return;
    FDownload->requestInterruption();
    FDownload->quit();
    FDownload = nullptr; // what it brings back now is ignored; it frees itself
}

void TNotificationModel::downloadEnded(TNotificationDownload *download)
{
    // A download that was abandoned no longer matches FDownload, so its result is ignored.
    if (download != FDownload)
        return;
    FDownload = nullptr;
    FDeadline.stop();
    // After a failed, interrupted or unparsable download there is no document, so no timers start
    // and no launch moment is requested.
    if (!download->Document)
        return;
    FDocument = std::move(download->Document);
    createTimers();
    emit ShowRequested(QString::fromLatin1(NOTIFY_LAUNCH));
}

QString TNotificationModel::TimerName(int number)
{
    return QStringLiteral("notification_center_timer_%1").arg(number);
}

// A timer number used by several notifications gets one timer. When the owner already has a direct
// child with that timer's name, no timer is created and nothing is added to FTimers.
void TNotificationModel::createTimers()
{
    QObject *owner = FTimerOwner ? FTimerOwner.data() : this;
    QSet<int> numbers;
    for (const TNotification &notification : std::as_const(*FDocument)) {
        const int number = notification.TimerNumber();
        if (number == 0 || numbers.contains(number))
            continue;
        numbers.insert(number);
        const QString name = TimerName(number);
        if (owner->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
            continue;
        auto *timer = new QTimer(owner);
        timer->setObjectName(name);
        timer->setSingleShot(true);
        // The interval is the number times the unit, capped at INT_MAX. With the default 60000 ms
        // unit, timer 35000 gives 2100000000 ms, just under 2147483647. The 64-bit product keeps
        // larger units from overflowing before the cap.
        timer->setInterval(int(std::min<qint64>(qint64(number) * std::max(1, FOptions.TimerUnitMs), INT_MAX)));
        connect(timer, &QTimer::timeout, this, [this, number] { emit ShowRequested(QString::number(number)); });
        FTimers.append(timer);
        timer->start();
    }
}

QList<QTimer *> TNotificationModel::Timers() const
{
    QList<QTimer *> timers;
    for (const QPointer<QTimer> &timer : FTimers)
        if (timer)
            timers.append(timer.data());
    return timers;
}

std::optional<TNotification> TNotificationModel::Pick(const QString &moment) const
{
    if (!FDocument)
        return std::nullopt;
    // Dismissal is checked when picking, so a notification put off for some days is picked again
    // once that moment has passed.
    const int index =
        PickNotification(*FDocument, moment, [this](const QString &id) { return IsNotificationRead(id); });
    if (index < 0)
        return std::nullopt;
    return FDocument->at(index);
}

bool TNotificationModel::IsNotificationRead(const QString &id) const
{
    return ::IsNotificationRead(id, FOptions.Clock());
}

void TNotificationModel::MarkNotificationAsRead(const QString &id, int days)
{
    ::MarkNotificationAsRead(id, days, FOptions.Clock());
}

void TNotificationModel::ProcessAction(const QString &id, int laterDays, const QString &action)
{
    if (action.isEmpty() || action == QLatin1String(NOTIFY_ACTION_CLOSE)) {
        MarkNotificationAsRead(id, NOTIFY_FOREVER);
    } else if (action == QLatin1String(NOTIFY_ACTION_LATER)) {
        MarkNotificationAsRead(id, laterDays);
    } else if (action == QLatin1String(NOTIFY_ACTION_ACTIVATE)) {
        MarkNotificationAsRead(id, laterDays);
        if (FOptions.ActivateMainWindow)
            FOptions.ActivateMainWindow();
    } else if (action.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
               || action.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
        // The prefix only selects this branch. IsNotificationWebAddress must also accept the
        // address before it is opened, but the notification is hidden for good in either case.
        if (FOptions.OpenAddress && IsNotificationWebAddress(action))
            FOptions.OpenAddress(action);
        MarkNotificationAsRead(id, NOTIFY_FOREVER);
    }
    // Anything else ("timeout") leaves the notification as it was.
}
