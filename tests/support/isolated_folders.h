#pragma once
// Points the data, configuration and temporary folders at a fresh temporary
// directory for one test, so nothing touches the user's real folders, and
// starts every test with no working directory state.

#include "base/files/app_paths.h"
#include "base/files/working_directory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class IsolatedFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.isValid());
        hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
        savedTmp_ = qgetenv("TMPDIR");
        root_ = sandbox_.path();
        // Relative paths in a test must never reach the caller's folder.
        savedCurrent_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root_));
        ASSERT_TRUE(QDir().mkpath(root_ + "/data"));
        ASSERT_TRUE(QDir().mkpath(root_ + "/config"));
        ASSERT_TRUE(QDir().mkpath(root_ + "/tmp"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_ + "/data"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root_ + "/config"));
        qputenv("TMPDIR", QFile::encodeName(root_ + "/tmp"));
        ForgetState();
    }

    void TearDown() override
    {
        ForgetState();
        QDir::setCurrent(savedCurrent_);
        if (hadTmp_)
            qputenv("TMPDIR", savedTmp_);
        else
            qunsetenv("TMPDIR");
    }

    static void ForgetState()
    {
        Reset_Temporary_Fallback();
        Remove_Working_Directorys();
    }

    // Writes a file (creating its folder) and returns its path.
    static QString WriteFile(const QString& path, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(content);
        return path;
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString ReportsRoot() const { return root_ + "/data/Tallowby/Pagewright/Reports/"; }

    QTemporaryDir sandbox_;
    QString root_;
    QByteArray savedTmp_;
    bool hadTmp_ = false;
    QString savedCurrent_;
};
