#pragma once
// First stage of the HTML reader: wraps the content of every script and
// style element as character data and narrows the page to Windows-1252.
#include <QByteArray>
#include <QStringView>

// The page as the tokenizer reads it. Elements are found as the pattern
// "<(script|style)(?:.*?[^\/])??>(.*?)<\/\1>" (caseless, "." across lines)
// finds them, but in one linear pass. A NUL character reads as U+FFFD ("?").
QByteArray PrepareForParsing(QStringView htmlStr);
