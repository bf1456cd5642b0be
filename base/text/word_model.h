#pragma once
// The word model every word and keyword count of the analysis rests on.
//
// A word list is the normal form of a text: its words, each followed by CR LF.
// The number of words of a text is the number of line breaks in its word list.
#include <QString>
#include <QStringView>

// The 33 characters that separate words (everything else is a word character).
inline constexpr char16_t Removable_Symbols[] = u"!@#$%^&*()_=+-{}[]:;<>,.?/|\\\"'\r\n\t";
inline constexpr int Removable_Symbols_Count = 33;

// Number of words that make up the top of a page body.
inline constexpr int WORD_COUNT_IN_HEIGHT_LIMIT = 100;

// The text with each separator replaced by one space.
QString Remove_unnecessary_Symbols(QStringView text);

// The word list of a text whose separators are already spaces: runs of spaces
// collapsed, characters up to code 32 trimmed from both ends, every space
// written as CR LF and one CR LF appended.
QString Prepare_to_Word_Counting(QStringView text);

int Word_Counter(QStringView text);
int Word_Count_in_Keyword(QStringView keyword);

// Occurrences of the keyword in the text, overlapping ones included; plain
// case-sensitive substring matching.
int Keyword_Counter(QStringView keyword, QStringView text);
// The same count after removing every space from both texts.
int Keyword_counter_nospace(QStringView keyword, QStringView text);
// Word number at which the first occurrence of the keyword ends, or the word
// count of the whole text when the keyword does not occur.
int Keyword_Position_F(QStringView keyword, QStringView text);

// The first WORD_COUNT_IN_HEIGHT_LIMIT words of the text joined by single spaces
// (a shorter text keeps a trailing space after its last word).
QString Get_Top_Words(QStringView text);
