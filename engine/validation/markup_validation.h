#pragma once
// Markup validation through the analysis browser: sending a page to the
// validator, reading the verdict off its answer page, and keeping the answer
// for a local page. The caller (the analysis pipeline) owns the browser, its
// mode and its timer, and waits for the browser's DocumentComplete between
// sending the request and reading the verdict.
#include "engine/validation/validation_verdict.h"
#include "engine/validation/validation_service.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBrowserControl;

// Posts a multipart form (text fields `Names`/`Values`, file fields
// `FileNames` with the files at `FileValues`) to `url`; the browser loads the
// reply like any page. Throws UploadFormError, sending nothing, when a pair of
// lists differs in length or a file cannot be read.
void UploadFilesHttpPost(TBrowserControl &browser, const QString &url, const QStringList &Names,
                         const QStringList &Values, const QStringList &FileNames, const QStringList &FileValues);

// Sends the check request for `pageAddress`: a local file is uploaded in the
// form field "uploaded_file"; any other address is handed to the service
// unescaped, after the current document's body has been emptied. A local file
// that cannot be read leaves the browser on "about:blank" (verdict "-").
void InitializeCurrentPageValidation(TBrowserControl &browser, const TValidationService &service,
                                     const QString &pageAddress);

// Reads the verdict off the answer page now shown (one script round trip).
void Get_Validation_Satus(TBrowserControl &browser, std::function<void(const TValidationVerdict &verdict)> done);

// Saves the answer page now shown, made script-free (ScriptFreeValidationAnswer)
// and with the service's base element, as
// Report_Files/validation_result<n>.htm of `workingDirectory`; `done` gets
// the value for wsValidation_URL (empty when the file could not be written).
void SaveValidationAnswer(TBrowserControl &browser, const TValidationService &service,
                          const QString &workingDirectory, int pageIndex,
                          std::function<void(const QString &validationUrl)> done);
