#pragma once
// Helpers for tests that show a page in Chromium (offscreen): a log of every
// address the page asks for, scripts and loads waited for with an end, and a
// picture of the whole page for a person to look at.
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

// Records every address the page asks for.
class RequestLog : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        QMutexLocker lock(&mutex);
        urls.append(info.requestUrl());
    }
    QList<QUrl> Urls()
    {
        QMutexLocker lock(&mutex);
        return urls;
    }

private:
    QMutex mutex;
    QList<QUrl> urls;
};

// The script's answer in the page's own world; invalid after 20 s without one.
inline QVariant RunScript(QWebEnginePage &page, const QString &script)
{
    QVariant answer;
    QEventLoop loop;
    page.runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant &value) {
        answer = value;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return answer;
}

// Loads the address; false when the load failed or took over a minute.
inline bool Load(QWebEngineView &view, const QUrl &url)
{
    bool ok = false;
    QEventLoop loop;
    auto connection = QObject::connect(view.page(), &QWebEnginePage::loadFinished, [&](bool finished) {
        ok = finished;
        loop.quit();
    });
    view.load(url);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return ok;
}

inline void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The whole page, one window-full at a time, stitched into one picture at
// the view's pixel ratio.
inline void SavePicture(QWebEngineView &view, int width, const QString &path)
{
    const int window = 900;
    view.resize(width, window);
    Wait(600);
    const int height = qBound(window, RunScript(*view.page(), QStringLiteral("document.documentElement.scrollHeight")).toInt(), 15000);
    const qreal scale = view.devicePixelRatioF();
    QImage picture(qRound(width * scale), qRound(height * scale), QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (int top = 0; top < height; top += window) {
        const int scrolled = std::min(top, height - window);
        RunScript(*view.page(), QStringLiteral("window.scrollTo(0, %1)").arg(scrolled));
        Wait(250);
        painter.drawImage(QPointF(0, scrolled), view.grab().toImage());
    }
    painter.end();
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    std::printf("picture: %s\n", qPrintable(path));
}
