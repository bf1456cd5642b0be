/*
 * Sends a page to the validator through the browser and works on the answer page it loads.
 * InitializeCurrentPageValidation either posts a local file as an upload or navigates to the check
 * address. Once that page has loaded, Get_Validation_Satus runs the verdict script on it, and
 * SaveValidationAnswer copies its HTML into the report folder. Both readers are asynchronous and
 * report through their callbacks, which may be empty.
 */
#include "engine/validation/markup_validation.h"

#include "engine/validation/multipart_form.h"
#include "engine/validation/validation_answer.h"
#include "engine/validation/validation_verdict.h"
#include "platform/browser/browser_control.h"
#include "base/url/url_functions.h"

void UploadFilesHttpPost(TBrowserControl &browser, const QString &url, const QStringList &Names,
                         const QStringList &Values, const QStringList &FileNames, const QStringList &FileValues)
{
    // The form is built completely before anything is sent, so a thrown UploadFormError leaves the
    // browser where it was.
    const TMultipartForm form = BuildMultipartForm(Names, Values, FileNames, FileValues);
    browser.NavigateWithPost(url, form.Body, form.Headers);
}

void InitializeCurrentPageValidation(TBrowserControl &browser, const TValidationService &service,
                                     const QString &pageAddress)
{
    if (IsLocalFile(pageAddress)) {
        try {
            UploadFilesHttpPost(browser, service.strValidation_Server, {}, {}, {QStringLiteral("uploaded_file")},
                                {FilePathFromUrl(pageAddress)});
        } catch (const UploadFormError &) {
            // Nothing to send: show no answer page, so the verdict is "-" and
            // the run goes on.
            browser.Navigate(QStringLiteral("about:blank"));
        }
        // Returning here keeps a local page from also being sent as an address-based request.
        return;
    }
    // The body is emptied first and the request sent only then: a script
    // still on its way when the answer page arrives would empty that page.
    const QString request = ValidationRequestUrl(service, pageAddress);
    // The request is captured by value because the callback runs after this function has returned.
    browser.EmptyBody([&browser, request] { browser.Navigate(request); });
}

void Get_Validation_Satus(TBrowserControl &browser, std::function<void(const TValidationVerdict &verdict)> done)
{
    // The location is taken before the script runs, so the verdict belongs to the page shown when
    // it was asked for; about:blank gives NoAnswer whatever the script finds.
    const QString location = browser.LocationURL();
    browser.RunScript(QString::fromUtf8(kValidationVerdictScript),
                      [location, done = std::move(done)](const QVariant &value) {
                          if (done)
                              done(TValidationVerdict::FromFindings(location, ValidationFindingsFromScript(value)));
                      });
}

void SaveValidationAnswer(TBrowserControl &browser, const TValidationService &service,
                          const QString &workingDirectory, int pageIndex,
                          std::function<void(const QString &validationUrl)> done)
{
    const QString baseHref = ValidationBaseHref(service);
    browser.DocumentHtml([=, done = std::move(done)](const QString &html) {
        // Scripts and on* attributes are stripped first; the base element is then put before each
        // "</head>"; an empty url means the file could not be written.
        const QString url = WriteValidationAnswer(AddValidationBaseElement(ScriptFreeValidationAnswer(html), baseHref), workingDirectory, pageIndex);
        if (done)
            done(url);
    });
}
