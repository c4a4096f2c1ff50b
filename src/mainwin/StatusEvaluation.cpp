// Evaluation of the unit's status reply in the main window: the program
// running flags, the first limit or alarm message and the RUN lamps; and the
// error message display that shows that message with the line's trouble.

#include "mainwin/frmMain.h"
#include "link/ReplyFields.h"
#include "platform/Lamp.h"
#include "shared/Shared.h"

#include <QLabel>

void frmMain::EvaluateStatus(const QString &line)
{
    const bool fourAxis = CurrentUnitKind() == UnitKind::FourAxis;
    const StatusFields f = LocateStatusFields(line, fourAxis);

    // Every axis's running flag follows its own byte (4-axis unit only).
    if (fourAxis) {
        for (int a = 0; a < f.axes; ++a)
            if (f.status[a]) {
                ProgramActive[a] = (*f.status[a] & 0x20) ? 1 : 0;
                // Reported running, or not running in answer to a query
                // written after the start: from now on the unit says.
                if (ProgramActive[a] == 1 || Link->StatusAnswered() > m_statusAskedAtStart[a])
                    ProgramUnreported[a] = 0;
            }
    }

    // The first condition in the order X LIMIT+, X LIMIT-, X ALARM, Y ... is
    // the one message shown. A byte that did not convert leaves the message
    // as it was, since nothing is known of that axis.
    bool known = true;
    QString message;
    for (int a = 0; a < f.axes && message.isEmpty(); ++a) {
        if (!f.status[a]) {
            known = false;
            break;
        }
        message = UnitConditionText(*f.status[a], a);
    }
    if (known || !message.isEmpty())
        ShowUnitMessage(message);

    // A port field that does not convert counts as 0: all RUN lamps off.
    const int32_t port = f.port.value_or(0);
    for (int a = 0; a < kAxes; ++a)
        if (Lamp *lamp = runLamp(a))
            lamp->setLit(port & (0x20000 << a));

    MonitorState = 3;
}

void frmMain::showErrorMessage()
{
    QList<int> refused;
    for (int axis = 0; axis < kAxes; ++axis)
        if (m_speedRefused[size_t(axis)])
            refused << axis;
    // A period of 0 stops the monitor: said for as long as it is so, since
    // the displays then show the unit as it was.
    const QStringList notes{Link->OtherUnitNote(), Timer1->interval() == 0 ? MonitorOffText() : QString()};
    Label22->setText(ErrorMessageText(m_lineTrouble, m_unitMessage, m_lineRefusal,
                                      JogSpeedRefusalText(m_speedRefusedChoice, refused), notes));
}

void frmMain::ShowUnitMessage(const QString &message)
{
    m_unitMessage = message;
    showErrorMessage();
}

void frmMain::SetLineTrouble(LineTrouble trouble)
{
    m_lineTrouble = trouble;
    showErrorMessage();
}

void frmMain::ClearErrorMessage()
{
    m_otherUnitTold.clear();
    m_unitMessage.clear();
    m_lineRefusal.clear();
    m_lineRefusalUnit.clear();
    SetLineTrouble(LineTrouble::None);
}

bool frmMain::MayWriteOrTell(LineUser who, const QString &outcome)
{
    const bool may = MayWrite(who);
    const QString refusal = may ? QString() : LineRefusalText(outcome);
    m_lineRefusalUnit = refusal.isEmpty() || TransferHoldsLine() ? QString() : LineUnitRefusal();
    if (refusal != m_lineRefusal) {
        m_lineRefusal = refusal;
        showErrorMessage();
    }
    return may;
}
