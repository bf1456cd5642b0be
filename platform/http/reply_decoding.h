#pragma once
// Turning a reply body into text by the character set its Content-Type names.
#include <QByteArray>
#include <QString>

// The charset parameter of a Content-Type value, lowercase, without quotes;
// empty when there is none.
QByteArray CharsetFromContentType(const QByteArray &contentType);

// Decodes `body` by the declared charset. Latin-1 and ASCII labels are read
// as Windows-1252 (as browsers do); an unknown or missing charset falls back
// to UTF-8, byte by byte to Windows-1252 where the text is not UTF-8.
QString DecodeReplyBody(const QByteArray &body, const QByteArray &contentType);
