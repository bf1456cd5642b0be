/*
 * Checks the conversion between local date-times and the day-count doubles the settings keep, and
 * its eight-byte binary form. A value counts days from 1899-12-30, with the time of day as the
 * fraction. The tests convert both ways, sample random instants over two centuries, and reject
 * values that are no dates. They also push every byte pattern through the settings file and read
 * it back through both the store's reader and QSettings.
 */
#include "base/settings/date_time.h"
#include "tests/support/settings_sandbox.h"

#include <QRandomGenerator>
#include <QSettings>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Builds a local wall-clock time, the form both conversions compare against; the defaults give
// midnight.
QDateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST(DateTime, DaysSinceTheOriginWithTheTimeAsFraction)
{
    struct Case { QDateTime local; double days; };
    // Worked example: 1899-12-31 06:00 is one day past the origin plus 6/24, so 1.25. 1899-12-29
    // 06:00 is one day before it, and its quarter day also counts away from zero, giving -1.25
    // rather than -0.75.
    const Case cases[] = {
        {Local(1899, 12, 30), 0.0},
        {Local(1899, 12, 31, 6), 1.25},
        {Local(1900, 1, 1), 2.0},
        {Local(2000, 1, 1), 36526.0},
        {Local(2000, 1, 1, 18), 36526.75},
        {Local(1899, 12, 29, 6), -1.25}, // before the origin the fraction stays the time of day
        {Local(1899, 12, 29), -1.0},
    };
    for (const Case& c : cases) {
        const std::string label = c.local.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_DOUBLE_EQ(DateTimeFromQDateTime(c.local), c.days) << label;
        EXPECT_EQ(QDateTimeFromDateTime(c.days), c.local) << label;
    }
}

TEST(DateTime, InstantsRoundTripToTheMillisecond)
{
    // A fixed seed keeps the sampled instants the same on every run.
    QRandomGenerator random(20261213);
    const qint64 from = Local(1900, 1, 1).toMSecsSinceEpoch();
    const qint64 to = Local(2100, 1, 1).toMSecsSinceEpoch();
    for (int i = 0; i < 2000; ++i) {
        // bounded(double) picks a fraction of the range, which is truncated to whole milliseconds,
        // so instants fall anywhere between 1900 and 2100 local time.
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(from + qint64(random.bounded(double(to - from))));
        // Wall-clock time is what is stored: in the hour a clock change
        // repeats, it cannot tell the two instants apart.
        const QDateTime back = QDateTimeFromDateTime(DateTimeFromQDateTime(instant));
        EXPECT_EQ(back.date(), instant.date()) << instant.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(back.time(), instant.time()) << instant.toString(Qt::ISODateWithMs).toStdString();
    }
    // The last millisecond of a day must not spill into the next one.
    EXPECT_EQ(QDateTimeFromDateTime(DateTimeFromQDateTime(Local(2026, 12, 13, 23, 59, 59, 999))),
              Local(2026, 12, 13, 23, 59, 59, 999));
}

TEST(DateTime, ValuesThatAreNoDatesGiveAnInvalidDateTime)
{
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300})
        EXPECT_FALSE(QDateTimeFromDateTime(value).isValid()) << value;
}

TEST(DateTime, BinaryFormIsALittleEndianDouble)
{
    // The eight bytes are the IEEE 754 double 1.0 with its least significant byte first, so the
    // exponent bytes come last.
    EXPECT_EQ(DateTimeToBinary(1.0), QByteArray("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8));
    EXPECT_EQ(DateTimeToBinary(0.0), QByteArray(8, '\0'));

    double value = -1;
    // Only exactly eight bytes decode; an empty, shorter or longer input returns false.
    for (const QByteArray& wrongSize : {QByteArray(), QByteArray(4, '\1'), QByteArray(9, '\1')})
        EXPECT_FALSE(DateTimeFromBinary(wrongSize, &value)) << wrongSize.size();
}

using StoredDateTime = SettingsSandbox;

// Every bit pattern must survive the settings file, read back by the store
// and by QSettings.
TEST_F(StoredDateTime, EveryBitPatternSurvivesTheSettingsFile)
{
    QRandomGenerator random(7);
    std::vector<QByteArray> stored;
    TSettingsChanges changes;
    for (int i = 0; i < 500; ++i) {
        QByteArray bytes(8, '\0');
        const quint64 bits = random.generate64();
        std::memcpy(bytes.data(), &bits, 8);
        // The first 256 entries each repeat one byte value eight times, so every byte value is
        // written at least once; the rest keep random 64-bit patterns.
        if (i < 256)
            bytes.fill(char(i)); // every single byte value, escaped or not
        changes.SetBytes("Settings/t" + QString::number(i), bytes);
        stored.push_back(bytes);
    }
    Write_Settings_Changes(changes);

    const TSettingsValues values = Open_Reg_Location();
    QSettings reader(SettingsFile(), QSettings::IniFormat);
    for (int i = 0; i < int(stored.size()); ++i) {
        for (const QVariant& value : {values.Value("Settings/t" + QString::number(i)),
                                      reader.value("Settings/t" + QString::number(i))}) {
            // Both readers must hand back a byte array, not text, before the bytes are compared;
            // ASSERT stops at the first entry that came back as another type.
            ASSERT_EQ(value.typeId(), QMetaType::QByteArray) << i;
            EXPECT_EQ(value.toByteArray(), stored[i]) << i;
        }
    }
}

} // namespace
