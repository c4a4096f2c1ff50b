#include "mainwin/LineWatch.h"

#include "link/LineExchange.h"
#include "link/LineOwner.h"
#include "params/ParamExchange.h"
#include "shared/Shared.h"
#include "transfer/frmRecvPrg.h"
#include "transfer/frmSendPrg.h"

#include <algorithm>

int SilenceLimitMs(int periodMs)
{
    return std::max(3000, 5 * std::max(0, periodMs));
}

bool SilenceWatch::polled(qint64 now, int periodMs)
{
    const int limit = SilenceLimitMs(periodMs);
    // Ticks that stopped for longer than the limit mean the poll was switched
    // off meanwhile (a manual command, a dialog): nobody was asked then.
    if (m_lastPoll && now - *m_lastPoll > limit)
        m_since.reset();
    m_lastPoll = now;
    if (!m_since)
        m_since = now;
    return now - *m_since >= limit;
}

void SilenceWatch::replied()
{
    m_since.reset();
}

void SilenceWatch::idle()
{
    m_since.reset();
    m_lastPoll.reset();
}

QString ErrorMessageText(LineTrouble trouble, const QString &unitMessage, const QString &refusal)
{
    QStringList lines;
    switch (trouble) {
    case LineTrouble::None: break;
    case LineTrouble::NoReply: lines << QStringLiteral("No reply from the unit."); break;
    case LineTrouble::Closed: lines << LineClosedMessage(); break;
    }
    for (const QString &text : {refusal, unitMessage})
        if (!text.isEmpty())
            lines << text;
    return lines.join(u'\n');
}

QString UnitConditionText(int16_t status, int axis)
{
    const QString letter = AxisLetter(axis);
    if (status & 0x01)
        return QStringLiteral("LIMIT+ %1 Axis ").arg(letter);
    if (status & 0x02)
        return QStringLiteral("LIMIT- %1 Axis ").arg(letter);
    if (status & 0x80)
        return QStringLiteral("ALARM  %1 Axis ").arg(letter);
    return {};
}

QStringList EveryErrorMessage()
{
    // Every name a transfer that holds the line goes by, none included.
    const QStringList transfers{QString(),
                                ProgramTransferName(true),
                                ProgramTransferName(false),
                                ParamTransferName(true),
                                ParamTransferName(false),
                                WindowTransferName(ProgramTransferName(true), kSendPrgCaption),
                                WindowTransferName(ProgramTransferName(false), kRecvPrgCaption)};
    QStringList refusals{QString()};
    for (const QString &outcome : {kNothingSent, kJogNotSent}) {
        for (const QString &holder : {kSendPrgCaption.trimmed(), kRecvPrgCaption.trimmed()})
            refusals << TransferUsesLineText(outcome, holder);
        for (const QString &transfer : transfers)
            refusals << TransferUsesLineText(outcome, {}, transfer);
    }
    QStringList conditions{QString()};
    for (int axis = 0; axis < kAxes; ++axis)
        for (int16_t status : {0x01, 0x02, 0x80})
            conditions << UnitConditionText(status, axis);
    QStringList texts;
    for (LineTrouble trouble : {LineTrouble::None, LineTrouble::NoReply, LineTrouble::Closed})
        for (const QString &refusal : refusals)
            for (const QString &condition : conditions)
                texts << ErrorMessageText(trouble, condition, refusal);
    return texts;
}
