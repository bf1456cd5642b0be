#pragma once
// What the dialog tests share: a settings sandbox with a data folder of its
// own (a German language file and a small engine catalogue), and a way to act
// inside a modal dialog while the test waits in its exec().
#include "tests/support/settings_sandbox.h"

#include "base/lang/language.h"
#include "base/settings/general_settings.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <functional>

// A catalogue with two or three engines per family, in this order.
inline constexpr char TEST_CATALOGUE[] = "; engines for the dialog tests\n"
                                         "[Google]\ngoogle.com=\ngoogle.co.uk=\ngoogle.de=\n"
                                         "[Bing]\nbing.com=en-US\nbing.de=de-DE\n"
                                         "[Yahoo]\nsearch.yahoo.com=\nde.search.yahoo.com=\n";

class DialogSandbox : public SettingsSandbox {
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        shareDir_ = root_ + "/share";
        ASSERT_TRUE(QDir().mkpath(shareDir_ + "/lang"));
        ASSERT_TRUE(QDir().mkpath(shareDir_ + "/data"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PW_BUILD_SHARE_DIR "/lang/pagewright_de.qm"),
                                shareDir_ + "/lang/pagewright_de.qm"));
        WriteFile(shareDir_ + "/data/sengines.ini", TEST_CATALOGUE);
        savedDataDir_ = qgetenv("PAGEWRIGHT_DATA_DIR");
        hadDataDir_ = qEnvironmentVariableIsSet("PAGEWRIGHT_DATA_DIR");
        qputenv("PAGEWRIGHT_DATA_DIR", QFile::encodeName(shareDir_));
        GeneralSettings() = TGeneralSettings();
    }

    void TearDown() override
    {
        LoadInterfaceLanguage(ENGLISH_LANGUAGE);
        QCoreApplication::sendPostedEvents();
        GeneralSettings() = TGeneralSettings();
        if (hadDataDir_)
            qputenv("PAGEWRIGHT_DATA_DIR", savedDataDir_);
        else
            qunsetenv("PAGEWRIGHT_DATA_DIR");
        SettingsSandbox::TearDown();
    }

    static void WriteFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }

    QString shareDir_;

private:
    QByteArray savedDataDir_;
    bool hadDataDir_ = false;
};

// Runs `action` once a visible modal window of type T (not `other`) is the
// active one; to be called before the exec() that shows it.
template <class T>
void WhenModal(std::function<void(T *)> action, QWidget *other = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, other] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!modal || modal == other || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}
