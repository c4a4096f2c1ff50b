#pragma once
// What the error message display says of jogs that were not sent for the
// jog's own sake: no Jog Mode chosen, or no speed the unit would move at.

#include "shared/Shared.h"

#include <QString>
#include <QStringList>
#include <array>

// Why the chosen Speed of an axis does not go out with its jog.
enum class JogSpeedTrouble {
    None,
    NoNumber,   // Speed 1 to 4: its DR item holds no number the unit takes
    BoxEmpty,   // Speed 5: the axis's Speed5 box is empty
    Zero,       // the speed is 0: a jog would not move
};

inline const QString kNoJogModeText =
    QStringLiteral("The jog was not sent: no Jog Mode is chosen. Choose Scan, Continuous or Preset.");

// The display's lines for these refusals: the Jog Mode first, then one line
// for each trouble of Speed `choice` (1 to 5), naming its axes (X to U).
// Empty when there is none.
QString JogRefusalText(bool noJogMode, int choice, const std::array<JogSpeedTrouble, kAxes> &troubles);

// Every text JogRefusalText gives at its longest (each axis refused one
// way or another: more axes only lengthen a line), the empty text included.
QStringList JogRefusalTexts();
