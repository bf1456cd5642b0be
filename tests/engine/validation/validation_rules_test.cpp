// Request addresses, verdict rules and saved answers, without a browser.
#include "engine/validation/validation_answer.h"
#include "engine/validation/validation_service.h"
#include "engine/validation/validation_verdict.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

namespace {

TEST(ValidationServiceTest, RequestAndBaseAddresses)
{
    const TValidationService standard;
    // The address is one query value, whatever it carries.
    const struct {
        const char *page, *uri;
    } cases[] = {
        {"http://example.org/ok?a=1&b=2", "http://example.org/ok%3Fa%3D1%26b%3D2"},
        {"http://example.org/a b?q=c++#top", "http://example.org/a%20b%3Fq%3Dc%2B%2B%23top"},
        {"http://example.org/x%2Fy", "http://example.org/x%252Fy"},
        {"http://example.org/k\u00e4se", "http://example.org/k%C3%A4se"},
    };
    for (const auto &c : cases) {
        const QString request = ValidationRequestUrl(standard, QString::fromUtf8(c.page));
        EXPECT_EQ(request, QStringLiteral("http://validator.w3.org/check?uri=") + QLatin1String(c.uri)
                               + "&charset=(detect+automatically)&doctype=Inline&group=0");
        EXPECT_EQ(QUrlQuery(QUrl(request)).queryItemValue("uri", QUrl::FullyDecoded), QString::fromUtf8(c.page));
    }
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

TEST(ValidationVerdictTest, StoredTextRoundTripsForEveryKind)
{
    using V = TValidationVerdict;
    const struct {
        V verdict;
        const char *text, *shown;
    } cases[] = {
        {{V::NoAnswer}, "-", "-"},
        {{V::Errors, 12}, "validation output:12 errors", "12 errors"},
        {{V::Errors, 1}, "validation output:1 errors", "1 errors"},
        {{V::Valid}, "No errors", "No errors"},
        {{V::NotChecked}, "Not checked", "Not checked"},
        {{V::PageNotFound}, "Page not found", "Page not found"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.verdict.Text(), c.text);
        EXPECT_EQ(c.verdict.Display(), c.shown);
        EXPECT_EQ(V::FromText(c.verdict.Text()), c.verdict) << c.text;
    }
    // Texts no run stores: the marker still decides first, then the texts in order.
    EXPECT_EQ(V::FromText("see validation output:7 errors"), (V{V::Errors, 7}));
    EXPECT_EQ(V::FromText("No errors, Page not found"), V{V::Valid});
    EXPECT_EQ(V::FromText("something else").Kind, V::Unknown);
    EXPECT_EQ(V::FromText("").Kind, V::Unknown);
    EXPECT_EQ(V{V::Unknown}.Text(), "");
}

TEST(ValidationVerdictTest, OnlyErrorsAndUncheckedPagesLinkToTheFindings)
{
    using V = TValidationVerdict;
    const TValidationService standard;
    const QString page = "http://example.org/a?b=1&c=2";
    const QString check = ValidationRequestUrl(standard, page);
    EXPECT_EQ((V{V::Errors, 3}).Result_Address(standard, page, ""), check);
    EXPECT_EQ((V{V::Errors, 3}).Result_Address(standard, page, "Report_Files/validation_result0.htm"),
              "Report_Files/validation_result0.htm");
    EXPECT_EQ(V{V::NotChecked}.Result_Address(standard, page, ""), check);
    for (V::TKind kind : {V::NoAnswer, V::Valid, V::PageNotFound, V::Unknown})
        EXPECT_EQ(V{kind}.Result_Address(standard, page, "saved.htm"), "") << kind;
}

TEST(ValidationAnswerTest, BaseElementGoesBeforeEveryHeadEnd)
{
    EXPECT_EQ(AddValidationBaseElement("<html><head><title>t</title></head><body>a</head></body>", "https://v/nu/"),
              "<html><head><title>t</title><base href=\"https://v/nu/\" /></head><body>a"
              "<base href=\"https://v/nu/\" /></head></body>");
}

TEST(ValidationAnswerTest, SavedAnswerCannotRunScript)
{
    const QString policy = "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
                           "object-src 'none'\">";
    const struct {
        const char *answer, *saved;
    } cases[] = {
        // The policy is the first element, ahead of the head's own content.
        {"<!DOCTYPE html><html><head><title>t</title></head><body>ok</body></html>",
         "<!DOCTYPE html>@<html><head><title>t</title></head><body>ok</body></html>"},
        {"\xEF\xBB\xBF <!-- note --> <!doctype html>\n<p>x", "\xEF\xBB\xBF <!-- note --> <!doctype html>\n@<p>x"},
        {"<head><!-- <head> --><script>alert(1)</script></head>", "@<head><!-- <head> --></head>"},
        // Scripts go, with their text, in any letter case, unclosed ones to the end.
        {"<p>a<SCRIPT type=module>x()</SCRIPT >b<script src=x.js></script>c<script>d", "@<p>abc"},
        {"<p><scr<script>x</script>ipt>alert(1)</script></p>", "@<p></p>"},
        // Every on* attribute goes, however it is quoted or spaced; the rest stays.
        {"<img src=x onerror=alert(1)><a href='#' ONCLICK = \"f()\" title=\"on=1 online\">t</a>",
         "@<img src=x ><a href='#'  title=\"on=1 online\">t</a>"},
        {"<div/onmouseover='a()'class=c oninput>x</div><svg><g onload=\"b()\"/></svg>",
         "@<div/class=c >x</div><svg><g /></svg>"},
        {"<b \"x\" onclick=y>p</b> 1 < 2 and on=3", "@<b \"x\" >p</b> 1 < 2 and on=3"},
    };
    for (const auto &c : cases) {
        const QString expected = QString::fromUtf8(c.saved).replace(QLatin1Char('@'), policy);
        EXPECT_EQ(ScriptFreeValidationAnswer(QString::fromUtf8(c.answer)).toStdString(), expected.toStdString());
    }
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
