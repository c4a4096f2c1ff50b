#pragma once
// The register a program command's DATA names (the target of JMP and SUB,
// the first number of REP and of RNY, RNZ and RNU, the third of IJP), read
// as the download reads it, and whether the unit has that register. The
// unit keeps only the low bits of a register operand, so a register beyond
// its last would run as another one.

#include "shared/UnitKind.h"

#include <QString>

// Why DATA `dat` of command `cmd` (trailing blanks allowed) cannot name a
// register of a unit of `kind`: the register it names lies outside 0 to
// LastRegister(kind). Empty when the command has no register operand, the
// operand does not read as a number (the download's own checks refuse
// that), or the register is the unit's. Said as a cause:
// "it names register 51500, and the unit's registers are 0 to 1999".
QString RegisterOperandRefusal(UnitKind kind, const QString &cmd, const QString &dat);
