#pragma once
// The toast's message is a little HTML from the news service. Before it goes
// into a rich-text label it is cut down to a small, harmless subset: bold,
// italic, underline, paragraphs, line breaks, lists and links to http(s)
// addresses. Every other tag is dropped (its text stays; the content of
// script, style, title and textarea elements goes with them), attributes
// other than a link's address are dropped, and stray "<", ">" and "&" become
// text. Images, tables, fonts and styles never reach the label, so a message
// can neither load a local file nor blow up the window.
#include <QString>

QString SafeToastHtml(const QString &html);

// Whether `tag` (lower case, without brackets) is one the subset keeps.
bool IsSafeToastTag(const QString &tag);
