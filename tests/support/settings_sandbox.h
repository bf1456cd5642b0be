#pragma once
// Points the settings store, the data, runtime and temporary folders at a
// fresh temporary directory for one test, so no test touches the user's
// real settings or folders. The store follows XDG_CONFIG_HOME: a test that
// moves it elsewhere sets that, and the sandbox puts it back.

#include "base/files/app_paths.h"
#include "base/settings/reg_location.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Points the settings store at `configFolder` (as XDG_CONFIG_HOME) while it
// lives, for a test without the sandbox below.
class TSettingsStoreAt {
public:
    explicit TSettingsStoreAt(const QString& configFolder)
        : had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), saved_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder));
    }
    ~TSettingsStoreAt()
    {
        if (had_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TSettingsStoreAt(const TSettingsStoreAt&) = delete;
    TSettingsStoreAt& operator=(const TSettingsStoreAt&) = delete;

private:
    bool had_;
    QByteArray saved_;
};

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
        Reset_Temporary_Fallback();
        ASSERT_EQ(Settings_File_Name(), SettingsFile());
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

    // Writes or reads one value of the "Settings" group directly. A value
    // is stored as its kind: a byte array as one, anything else as its text.
    static void StoreValue(const QString& name, const QVariant& value)
    {
        const QString key = QString::fromLatin1(REG_SETTINGS_GROUP) + "/" + name;
        TSettingsChanges changes;
        if (value.typeId() == QMetaType::QByteArray)
            changes.SetBytes(key, value.toByteArray());
        else
            changes.SetString(key, value.toString());
        Write_Settings_Changes(changes);
    }
    static QVariant StoredValue(const QString& name)
    {
        return Open_Reg_Location().Value(QString::fromLatin1(REG_SETTINGS_GROUP) + "/" + name);
    }
    static bool IsStored(const QString& name)
    {
        return Open_Reg_Location().Contains(QString::fromLatin1(REG_SETTINGS_GROUP) + "/" + name);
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
