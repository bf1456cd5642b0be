// Settings written line by line through the locked INI update: QSettings must
// read back exactly what was written, the file must be private from its
// creation, and a write that fails must leave the old file as it was.
#include "base/settings/registry_error.h"
#include "base/settings/settings_file_update.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/small_filesystem.h"

#include <QRandomGenerator>

#include <cstring>

#include <sys/stat.h>

namespace {

using SettingsFileUpdate = SettingsSandbox;

// Values of every shape QSettings escapes, written both ways: QSettings must
// read our lines as its own, and our text must be the text it writes.
TEST_F(SettingsFileUpdate, ValuesReadBackAsQSettingsWritesThem)
{
    // Three hundred byte arrays come first: indices 0 to 255 each become eight copies of the byte
    // i, so every byte value appears, and indices 256 to 299 keep eight random bytes.
    QList<QVariant> values;
    // A fixed seed gives the same random bytes on every run, so a failing index can be reproduced.
    QRandomGenerator random(11);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes(8, '\0');
        const quint64 bits = random.generate64();
        std::memcpy(bytes.data(), &bits, 8);
        if (i < 256)
            bytes.fill(char(i));
        values << bytes;
    }
    // The strings cover QSettings' special characters: padding spaces, separators, quotes,
    // backslashes, control characters, a leading "@", non-ASCII text and the empty string.
    for (const char16_t *text : {u"plain", u" leading", u"trailing ", u"a,b", u"x;y", u"k=v", u"quote \" back \\ slash",
                                 u"line\nbreak\r\ttab", u"@at", u"@@twice", u"@ByteArray(x)", u"ünïcødé 日本 €",
                                 u"\u0001\u001f\u007f", u"ends with \\", u""})
        values << QString::fromUtf16(text);
    // The NUL is added through QChar(0) because fromUtf16 on a literal stops at the first NUL, so
    // it could not sit in the list above.
    values << QString(QStringLiteral("nul") + QChar(0) + QStringLiteral("1"));

    // The same keys and values go to our update and to a reference QSettings file beside it, so
    // both writers can be compared.
    TSettingsChanges changes;
    const auto reference = std::make_unique<QSettings>(root_ + "/reference.conf", QSettings::IniFormat);
    for (int i = 0; i < values.size(); ++i) {
        const QString key = "Settings/v" + QString::number(i);
        if (values[i].typeId() == QMetaType::QByteArray)
            changes.SetBytes(key, values[i].toByteArray());
        else
            changes.SetString(key, values[i].toString());
        reference->setValue(key, values[i]);
    }
    // A key with no group lands in QSettings' [General] section.
    changes.SetString("InterfaceLanguage", "German");
    reference->setValue("InterfaceLanguage", "German");
    reference->sync();
    Write_Settings_Changes(changes);

    // Reading through Open_Reg_Location checks the value and also its type, index by index.
    const auto settings = Open_Reg_Location();
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant read = settings->value("Settings/v" + QString::number(i));
        EXPECT_EQ(read.typeId(), values[i].typeId());
        EXPECT_EQ(read, values[i]);
    }
    EXPECT_EQ(settings->value("InterfaceLanguage").toString(), "German");

    // The file we wrote is opened as a plain INI file and compared key by key with what QSettings
    // itself wrote.
    QSettings copy(SettingsFile(), QSettings::IniFormat);
    for (const QString &key : reference->allKeys())
        EXPECT_EQ(copy.value(key), reference->value(key)) << key.toStdString();
}

TEST_F(SettingsFileUpdate, OnlyTheNamedValuesChange)
{
    // The existing file holds a comment line, a quoted padded value, blank lines and
    // percent-encoded group names with their keys interleaved, all of which must survive
    // untouched.
    const QByteArray before = "[General]\nInterfaceLanguage=German\n\n[Settings]\n; kept\nbrand=\"  padded  \"\n"
                              "url=http://a.example/\n\n[Window]\nWidth=800\n[Websites]\nYour%20Websites\\URL_0=a\n"
                              "Competitor%20Website%201\\URL_0=b\nYour%20Websites\\URL_1=c\n";
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    {
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    TSettingsChanges changes;
    changes.SetString("Settings/url", "https://b.example/");
    changes.Remove("Window/Width");
    changes.SetNumber("Window/Height", 600);
    // RemoveGroup comes before SetString on the same group: the group's old URL_0 and URL_1 go,
    // and the new URL_0 is written after the Competitor line.
    changes.RemoveGroup("Websites/Your Websites");
    changes.SetString("Websites/Your Websites/URL_0", "d");
    Write_Settings_Changes(changes);
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the url line changes in place. Width is replaced by Height in [Window], and the
    // comment, quoting and blank lines stay byte for byte.
    EXPECT_EQ(file.readAll(), QByteArray("[General]\nInterfaceLanguage=German\n\n[Settings]\n; kept\nbrand=\"  padded  \"\n"
                                         "url=https://b.example/\n\n[Window]\nHeight=600\n[Websites]\n"
                                         "Competitor%20Website%201\\URL_0=b\nYour%20Websites\\URL_0=d\n"));
    EXPECT_EQ(Open_Reg_Location()->value("Websites/Your Websites/URL_0").toString(), "d");
    EXPECT_FALSE(Open_Reg_Location()->contains("Websites/Your Websites/URL_1"));
}

TEST_F(SettingsFileUpdate, ANewStoreIsPrivateFromItsCreation)
{
    // Even with a permissive umask the file never exists readable by others.
    const mode_t old = ::umask(0);
    TSettingsChanges changes;
    changes.SetString("Settings/brand", "x");
    Write_Settings_Changes(changes);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(SettingsFile()).constData(), &st), 0);
    // Masking with 0777 drops the file-type bits and keeps only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileUpdate, AFailedWriteLeavesTheStoreAsItWasAndSaysWhy)
{
    // The store on a full file system where one can be mounted (as root),
    // else in a folder without write permission.
    TSmallFileSystem small(256);
    if (small.Mounted())
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, small.Path());
    TSettingsChanges first;
    first.SetString("Settings/brand", "kept");
    Write_Settings_Changes(first);
    // The file name is taken from the opened settings, so the test follows the store wherever it
    // was created.
    const QString file = Open_Reg_Location()->fileName();
    const QString folder = QFileInfo(file).absolutePath();
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    if (small.Mounted())
        small.FillLeaving(0);
    else
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    TSettingsChanges second;
    // An 8192-character value makes the second write need more room than the full disk or the
    // locked folder can give.
    second.SetString("Settings/brand", QString(8192, u'x'));
    try {
        Write_Settings_Changes(second);
        ADD_FAILURE() << "the write was reported as done";
    } catch (const TRegistryError &error) {
        // The message must name the cause that matches how the failure was set up.
        EXPECT_TRUE(QString(error.what()).contains(small.Mounted() ? "the disk is full" : "read-only")) << error.what();
    }
    // Write permission is restored before reading back, so the sandbox can later remove the
    // folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

} // namespace

namespace {

// Readers in this process notice every change at once, however quickly they
// follow each other.
TEST_F(SettingsFileUpdate, ReadersSeeEveryChangeAtOnce)
{
    // Each of 40 writes is checked by a fresh reader at once, with no wait between them.
    for (int i = 0; i < 40; ++i) {
        TSettingsChanges changes;
        changes.SetString("Settings/n" + QString::number(i), QString::number(i));
        Write_Settings_Changes(changes);
        const auto settings = Open_Reg_Location();
        ASSERT_TRUE(settings->contains("Settings/n" + QString::number(i))) << i;
    }
}

} // namespace
