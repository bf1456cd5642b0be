// Where the window and pagewright-cli look for the analysis program: the
// override alone, else beside the program, then the helper folder, then (only
// for a program run from the build tree) where the build made it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "engine/pipeline/analysis_program.h"

namespace {

void writeProgram(const QString &path, bool executable)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(file.setPermissions(executable ? readable | QFile::ExeOwner : readable));
}

// Sets PAGEWRIGHT_ANALYZE_PROGRAM for one scope.
struct TOverride {
    explicit TOverride(const QString &value) { qputenv("PAGEWRIGHT_ANALYZE_PROGRAM", QFile::encodeName(value)); }
    ~TOverride() { qunsetenv("PAGEWRIGHT_ANALYZE_PROGRAM"); }
};

} // namespace

TEST(AnalysisProgram, LooksBesideThenInTheHelperFolderOrOnlyWhereTheOverrideSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    const QString bin = root + u"/bin"_qs;
    const QString beside = bin + u"/"_qs + Analysis_Program_Name();
    const QString helper = root + u"/libexec/pagewright/"_qs + Analysis_Program_Name();
    ASSERT_TRUE(QDir().mkpath(bin));

    // Outside the build tree: never the build's own program, never PATH.
    EXPECT_EQ(Analysis_Program_Candidates(bin), QStringList({beside, helper}));
    EXPECT_EQ(Find_Analysis_Program(bin), QString());
    writeProgram(beside, false);
    writeProgram(helper, true);
    EXPECT_EQ(Find_Analysis_Program(bin), helper); // a file that cannot run is passed over
    writeProgram(beside, true);
    EXPECT_EQ(Find_Analysis_Program(bin), beside);

    const QString chosen = root + u"/elsewhere/analyze"_qs;
    {
        const TOverride override(chosen);
        EXPECT_EQ(Analysis_Program_Candidates(bin), QStringList{chosen});
        EXPECT_EQ(Find_Analysis_Program(bin), QString()); // not there: no other place is tried
        writeProgram(chosen, true);
        EXPECT_EQ(Find_Analysis_Program(bin), chosen);
    }
    EXPECT_EQ(Find_Analysis_Program(bin), beside);
}

// The window runs from another folder of the build tree than the program.
TEST(AnalysisProgram, AProgramInTheBuildTreeFindsTheBuildsOwn)
{
    const QString built = QStringLiteral(PW_ANALYZE_PATH);
    const QString besideIt = QFileInfo(built).path();
    const QString elsewhere = QDir::cleanPath(besideIt + u"/.."_qs);
    const QStringList candidates = Analysis_Program_Candidates(elsewhere);
    ASSERT_FALSE(candidates.isEmpty());
    EXPECT_EQ(candidates.last(), built);
    EXPECT_EQ(Find_Analysis_Program(elsewhere), built);
    EXPECT_EQ(Analysis_Program_Candidates(besideIt).count(built), 1);
}
