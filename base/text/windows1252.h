#pragma once
// The one Windows-1252 table of the program (WHATWG index): the single-byte
// code page that stands for the "system code page" wherever 8-bit text is
// read or written. Never the locale's code page.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Unicode value of a Windows-1252 byte (0x81, 0x8D, 0x8F, 0x90 and 0x9D map
// to the C1 controls of the same value).
char16_t Windows1252ToUnicode(unsigned char byte);

// The Windows-1252 byte whose Unicode value is `codePoint`, or -1 when the
// code page has no such byte.
int UnicodeToWindows1252(char32_t codePoint);

// Widens 8-bit Windows-1252 text to Unicode.
QString Windows1252ToString(QByteArrayView bytes);

// Narrows text to Windows-1252; characters the code page cannot represent
// become `replacement` (a surrogate pair counts as one character).
QByteArray StringToWindows1252(QStringView text, char replacement = '?');

// Decodes UTF-8; every byte that is not part of a well-formed UTF-8 sequence
// is read as a Windows-1252 byte instead. Used for text files that may come
// from either world.
QString DecodeUtf8OrWindows1252(QByteArrayView bytes);
