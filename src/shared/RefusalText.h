#pragma once
// Second lines of the refusal messages: what the operator entered that the
// program does not take, so it can be found and put right.

#include <QString>

// The second line for a character an entry does not take, naming it: a
// line break, a tab, the double quote, another control character by its
// code, or any other character as it looks and by its code.
QString RefusedCharLine(QChar c);
// The character as the operator is told of it, within a sentence: "a line
// break", "a tab", "the double quote (\")", "the control character U+0080"
// or "the character "x" (U+00A0)".
QString CharName(QChar c);

// "Bad Setting." (or another first line) with a second line under it.
QString WithReason(const QString &first, const QString &reason);

// A reason or outcome made to be read inside a sentence ("the disk is
// full") as one that starts a line of its own: its first letter upper-case.
QString AsSentence(QString text);
