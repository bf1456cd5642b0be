#pragma once
// The multipart/form-data body with which a local page is posted to the
// markup validator through the browser: fixed boundary, text fields first,
// then file fields with a content type chosen by the file's extension.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Raised when the form cannot be built; nothing has been sent then.
class UploadFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TMultipartForm {
    QByteArray Body;
    QString Headers; // extra request headers, each line ending in CR LF
};

inline constexpr char kMultipartBoundary[] = "---------------------------123456789";

// Builds the body. `Names`/`Values` are the text fields, `FileNames`/
// `FileValues` the file fields and their file paths; a file goes out under
// its base name. HTML and other text
// files are sent as UTF-8 (read as UTF-8, or as Windows-1252 where they are
// not UTF-8); pictures and PDF files are sent byte for byte.
// Throws UploadFormError when a pair of lists differs in length or a named
// file cannot be read.
TMultipartForm BuildMultipartForm(const QStringList &Names, const QStringList &Values,
                                  const QStringList &FileNames, const QStringList &FileValues);
