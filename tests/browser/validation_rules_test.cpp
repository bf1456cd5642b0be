// Request addresses, verdict rules and saved answers, without a browser.
#include "analysis/validation/validation_answer.h"
#include "analysis/validation/validation_service.h"
#include "analysis/validation/validation_verdict.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

namespace {

TEST(ValidationServiceTest, RequestAndBaseAddresses)
{
    const TValidationService standard;
    EXPECT_EQ(ValidationRequestUrl(standard, "http://example.org/a b?x=1&y=2"),
              "http://validator.w3.org/check?uri=http://example.org/a b?x=1&y=2"
              "&charset=(detect+automatically)&doctype=Inline&group=0");
    EXPECT_EQ(ValidationBaseHref(standard), "https://validator.w3.org/nu/");

    TValidationService local;
    local.strValidation_Server = "http://127.0.0.1:8123/check";
    EXPECT_EQ(ValidationBaseHref(local), "https://127.0.0.1:8123/nu/");
}

TEST(ValidationVerdictTest, RulesInOrder)
{
    const struct {
        QString location;
        TValidationFindings findings;
        const char *verdict;
    } cases[] = {
        {"about:blank", {3, true, true}, "-"},
        {"http://v/check", {12, true, true}, "validation output:12 errors"},
        {"http://v/check", {0, true, true}, "No errors"},
        {"http://v/check", {0, false, true}, "Not checked"},
        {"http://v/check", {0, false, false}, "Page not found"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidationVerdict(c.location, c.findings), c.verdict);
}

TEST(ValidationVerdictTest, ScriptValueIsReadDefensively)
{
    const TValidationFindings read = ValidationFindingsFromScript(QVariantList{2, false, true});
    EXPECT_EQ(read.ErrorItems, 2);
    EXPECT_FALSE(read.SuccessParagraph);
    EXPECT_TRUE(read.NotCheckedHeading);
    for (const QVariant &odd : {QVariant(), QVariant("text"), QVariant(QVariantList{1})}) {
        const TValidationFindings none = ValidationFindingsFromScript(odd);
        EXPECT_EQ(ValidationVerdict("http://v/check", none), "Page not found");
    }
}

TEST(ValidationAnswerTest, BaseElementGoesBeforeEveryHeadEnd)
{
    EXPECT_EQ(AddValidationBaseElement("<html><head><title>t</title></head><body>a</head></body>", "https://v/nu/"),
              "<html><head><title>t</title><base href=\"https://v/nu/\" /></head><body>a"
              "<base href=\"https://v/nu/\" /></head></body>");
}

TEST(ValidationAnswerTest, WritesIntoReportFilesAndReplacesOlderCopies)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    EXPECT_EQ(WriteValidationAnswer("x", work.path(), 0), ""); // no Report_Files yet
    ASSERT_TRUE(QDir(work.path()).mkdir("Report_Files"));

    EXPECT_EQ(WriteValidationAnswer("first", work.path(), 1), "Report_Files/validation_result1.htm");
    EXPECT_EQ(WriteValidationAnswer("caf\u00E9", work.path(), 1), "Report_Files/validation_result1.htm");

    QFile file(work.filePath("Report_Files/validation_result1.htm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "caf\xC3\xA9");
}

} // namespace
