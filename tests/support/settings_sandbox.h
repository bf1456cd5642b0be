#pragma once
// Points the settings store, the data, runtime and temporary folders at a
// fresh temporary directory for one test, so no test touches the user's
// real settings or folders.

#include "base/files/app_paths.h"
#include "base/settings/reg_location.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class SettingsSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.isValid());
        root_ = sandbox_.path();
        savedCurrent_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root_));
        for (const char* folder : {"config", "data", "runtime", "tmp", "projects"})
            ASSERT_TRUE(QDir().mkpath(root_ + "/" + folder));
        QFile::setPermissions(root_ + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Redirect("XDG_CONFIG_HOME", root_ + "/config");
        Redirect("XDG_DATA_HOME", root_ + "/data");
        Redirect("XDG_RUNTIME_DIR", root_ + "/runtime");
        Redirect("TMPDIR", root_ + "/tmp");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root_ + "/config");
        Reset_Temporary_Fallback();
        ASSERT_EQ(Open_Reg_Location()->fileName(), SettingsFile());
    }

    void TearDown() override
    {
        QDir::setCurrent(savedCurrent_);
        for (const auto& [name, value] : savedEnvironment_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        Reset_Temporary_Fallback();
    }

    QString SettingsFile() const { return root_ + "/config/Tallowby/Pagewright.conf"; }

    // Creates a project file (the list keeps only projects whose file
    // exists) and returns its path.
    QString MakeProject(const QString& name) const
    {
        const QString path = root_ + "/projects/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    }

    // Writes or reads one value of the "Settings" group directly.
    static void StoreValue(const QString& name, const QVariant& value)
    {
        const auto settings = Open_Reg_Location();
        settings->setValue(QString::fromLatin1(REG_SETTINGS_GROUP) + "/" + name, value);
        settings->sync();
    }
    static QVariant StoredValue(const QString& name)
    {
        const auto settings = Open_Reg_Location();
        settings->sync();
        return settings->value(QString::fromLatin1(REG_SETTINGS_GROUP) + "/" + name);
    }
    static bool IsStored(const QString& name)
    {
        const auto settings = Open_Reg_Location();
        settings->sync();
        return settings->contains(QString::fromLatin1(REG_SETTINGS_GROUP) + "/" + name);
    }

    QTemporaryDir sandbox_;
    QString root_;

private:
    void Redirect(const char* name, const QString& value)
    {
        savedEnvironment_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, QFile::encodeName(value));
    }

    std::vector<std::pair<const char*, QByteArray>> savedEnvironment_;
    QString savedCurrent_;
};
