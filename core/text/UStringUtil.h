#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TStringList;

// Clears the list, trims the text once, then adds each piece before the next
// delimiter and the remainder; at least one item (an empty text gives one
// empty item).
void SplitText(const QString& text, QChar delimiter, TStringList& list);
// The text inside its quotes with doubled quotes collapsed; see the tests
// for the treatment of unbalanced quotes.
QString DequoteText(const QString& text, QChar quote);
// Stricter: only a text that begins with the quote and has its matching
// closing quote becomes the text between them (doubled quotes collapsed,
// anything after the closing quote dropped); every other text stays as it
// is. Values read from data are unwrapped with this one.
QString DequoteEnclosedText(const QString& text, QChar quote);
// Whether the text is one quoted item: it begins and ends with the quote
// and every quote inside is doubled ('O''Brien', "A""B").
bool IsEnclosedText(const QString& text, QChar quote);
// Delphi's Trim: removes blanks and control characters (up to U+0020) at
// both ends, and nothing else.
QString TrimControls(const QString& text);
// The index of the entry equal to the name, else of the one entry equal to
// it without regard to case, else -1: names from a catalog may differ in
// case alone ("T" and "t" are two tables), a name typed by hand may not
// match the catalog's case. When two or more entries equal it so (ID and Id
// for id), -1 and those entries in `alike`, so that such a name never
// stands for one of two columns or tables by their order.
int IndexOfExactOrOnlyAlike(const QStringList& names, const QString& name, QStringList* alike = nullptr);
// Two upper-case hexadecimal digits a byte.
QString BytesToHex(const QByteArray& bytes);
// The bytes of a text of hexadecimal digits (either case, two a byte);
// `ok` is false, and the result empty, for any other text.
QByteArray HexToBytes(const QString& hex, bool* ok);
// 0 to 15 for a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(QChar c);
// Marker searches are case-sensitive; a missing marker gives an empty text.
QString TextAfter(const QString& text, const QString& marker);
QString TextBefore(const QString& text, const QString& marker);
QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker);
QString DropLastChars(const QString& text, int n);
QString DropTrailingChar(const QString& text, QChar c);

// The decimal integer of the text; raises "'<text>' is not a valid integer
// value" for any other text (an empty one too).
int StrToInt(const QString& text);

// Delphi's lenient text-to-boolean of flags kept as texts: "-1", "1" and
// "True" (any case) are true, anything else is false.
bool TextToBool(const QString& text);

// Splits a text at CR LF, CR or LF as a string list takes a text: a final
// line break adds no empty entry.
QStringList SplitTextLines(const QString& text);
