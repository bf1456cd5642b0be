/*
 * Builds a multipart/form-data body by hand for posting through the browser. Both list pairs are
 * checked first. Then each text field and each file becomes one part between boundary lines, with
 * files read from disk as they are reached, and a closing boundary ends the body. Any failure
 * throws UploadFormError and returns no body.
 */
#include "engine/validation/multipart_form.h"

#include "base/text/windows1252.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

struct TContentType {
    QByteArray Line;
    bool Binary; // sent byte for byte rather than as re-encoded text
};

// The suffix is upper-cased, so "page.Jpg" matches "JPG"; every other suffix, and none at all, is
// sent as text/html and re-encoded as text.
TContentType ContentTypeFor(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG"))
        return {QByteArrayLiteral("Content-Type: image/pjpeg"), true};
    if (extension == QLatin1String("PNG"))
        return {QByteArrayLiteral("Content-Type: image/x-png"), true};
    if (extension == QLatin1String("PDF"))
        return {QByteArrayLiteral("Content-Type: application/pdf"), true};
    return {QByteArrayLiteral("Content-Type: text/html"), false};
}

QByteArray Quoted(const QString &text)
{
    return '"' + text.toUtf8() + '"';
}

// The name the service sees for an uploaded file: its base name only (the
// folders it lies in are the user's business), with the characters that would
// end the quoted header value written as browsers write them.
QByteArray UploadedFileName(const QString &path)
{
    QByteArray name = QFileInfo(path).fileName().toUtf8();
    // A file named a"b.htm goes out as filename="a%22b.htm".
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + name + '"';
}

QByteArray ReadFileContent(const QString &path, bool binary)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UploadFormError("UploadFilesHttpPost: cannot read the file " + path.toStdString() + ".");
    const QByteArray bytes = file.readAll();
    // Text is decoded and sent as UTF-8, so a Windows-1252 "é" (the one byte E9) leaves as the two
    // bytes C3 A9.
    return binary ? bytes : DecodeUtf8OrWindows1252(bytes).toUtf8();
}

} // namespace

TMultipartForm BuildMultipartForm(const QStringList &Names, const QStringList &Values,
                                  const QStringList &FileNames, const QStringList &FileValues)
{
    // Both length checks come before any part is built or any file is read.
    if (Names.size() != Values.size())
        throw UploadFormError("UploadFilesHttpPost: Names and Values must have the same length.");
    if (FileNames.size() != FileValues.size())
        throw UploadFormError("UploadFilesHttpPost: FileNames and FileValues must have the same length.");

    const QByteArray boundary(kMultipartBoundary);
    QByteArray body;
    for (qsizetype i = 0; i < Names.size(); ++i) {
        body += "--" + boundary + kCrLf;
        body += "Content-Disposition: form-data; name=" + Quoted(Names[i]) + kCrLf + kCrLf;
        body += Values[i].toUtf8() + kCrLf;
    }
    for (qsizetype i = 0; i < FileNames.size(); ++i) {
        const QString &path = FileValues[i];
        body += "--" + boundary + kCrLf;
        body += "Content-Disposition: form-data; name=" + Quoted(FileNames[i]) + "; filename=" + UploadedFileName(path) + kCrLf;
        // An empty path names no file: its part gets a transfer-encoding line instead of a content
        // type, no content is added, and nothing is read.
        if (path.isEmpty()) {
            body += "Content-Transfer-Encoding: binary" + kCrLf + kCrLf;
            continue;
        }
        const TContentType type = ContentTypeFor(path);
        body += type.Line + kCrLf + kCrLf;
        body += ReadFileContent(path, type.Binary) + kCrLf;
    }
    body += "--" + boundary + "--" + kCrLf;

    // The headers give the receiver the same boundary the body uses, each line ending in CR LF as
    // the Headers field expects.
    return {body, QStringLiteral("Content-Type: multipart/form-data; boundary=") + QLatin1String(kMultipartBoundary)
                      + QStringLiteral("\r\n")};
}
