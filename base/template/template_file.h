#pragma once
// Reading template files: byte-order mark detection, the UTF-8 /
// Windows-1252 fallback and the CR LF line convention of templates.
#include <QByteArrayView>
#include <QString>

#include <stdexcept>
#include <string>

// Raised when a template file cannot be opened or read.
class TemplateFileError : public std::runtime_error
{
public:
    explicit TemplateFileError(const std::string &message) : std::runtime_error(message) {}
};

// Decodes the bytes of a text file: a UTF-8 or UTF-16 (LE or BE) byte-order
// mark selects its encoding; without one the text is UTF-8, and bytes that are
// not well-formed UTF-8 are read as Windows-1252.
QString DecodeTemplateBytes(QByteArrayView bytes);

// Splits text into lines at CR LF, LF or a lone CR (each one line end) and
// joins them again with CR LF after every line, the last one included.
// Empty text stays empty.
QString NormalizeTemplateLines(const QString &text);

// The template text of a file: decoded, with every line followed by CR LF.
// Throws TemplateFileError when the file cannot be opened or read.
QString ReadTemplateFile(const QString &fileName);
