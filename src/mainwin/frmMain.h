#pragma once
// The main window: owns the one serial port, the monitor timer, the program
// database control and every display and manual control of the unit. The
// windows below it never see it: it hands them the line's owner and itself
// as their owner, and answers their requests by signal
// (LowerWindows.cpp).

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "link/LineExchange.h"
#include "link/LineOwner.h"
#include "link/UnitLink.h"
#include "mainwin/JogRefusal.h"
#include "mainwin/LineWatch.h"
#include "mainwin/MotionLedger.h"
#include "platform/DataControl.h"
#include "platform/Timer.h"
#include "shared/Shared.h"
#include "shared/UnitKind.h"

class DownloadWords;
class Lamp;
class ManualEvents;
class MSComm;
class ProgramTable;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class UpDown;
enum class ParamTransferResult : int;   // params/ParamExchange.h
struct UnsendableParam;                 // params/ParamExchange.h

class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // ---- the serial line and what its replies show
    MSComm *MSComm1 = nullptr;
    UnitLink *Link = nullptr;   // the receive side of MSComm1

    // ---- the main window's own state
    // Drive flags, one per axis
    std::array<int16_t, kAxes> ProgramStarted{};
    std::array<int16_t, kAxes> ProgramActive{};
    std::array<int16_t, kAxes> ProgramPaused{};
    std::array<int16_t, kAxes> IndexActive{};
    std::array<int16_t, kAxes> IndexPaused{};
    int16_t ProgramWasActive = 0;
    // A program drive started here (Run or Step) on which the unit has not
    // reported yet (no status reply to a query written after the start has
    // come) and whose end was not sent: Stop pauses it all the same, and the
    // monitor's end of finished drives leaves it alone.
    std::array<int16_t, kAxes> ProgramUnreported{};
    // Last accepted entry texts, put back when a typed value is refused
    std::array<QString, kAxes> SavedSpeedText{};
    QString SavedRegNoText;
    // The unit's program is uploaded once the start-up has finished
    bool UploadProgramAtStart = false;
    void EvaluateStatus(const QString &line);
    void ShowSpeeds(const AxisWords &speeds);
    void ShowPositions(const AxisWords &counts);
    void ShowRunningRegister(int axis, int reg);
    void ShowAxisOutputs(int axis, std::optional<int> bits);
    void ShowIoPorts(std::optional<int> outputs, std::optional<int> inputs);

    // ---- timers and the program database
    // The monitor poll; handlers that need the line or the operator's
    // attention pause it with a MonitorHold (link/MonitorHold.h).
    Timer *Timer1 = nullptr;
    Timer *Timer2 = nullptr;     // start-up time-out
    DataControl Data1;

    // ---- window state shared by several handlers
    int16_t CommState = 0;
    int16_t UnitAnswered = 0;
    int16_t MonitorState = 0;
    std::array<int16_t, 17> BitMask{};
    void FillBitMask();

    // ---- displays and entry boxes, one row per axis
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;     // positions
    QLineEdit *Text5 = nullptr, *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr;     // speeds
    QLineEdit *Text9 = nullptr, *Text10 = nullptr, *Text11 = nullptr, *Text12 = nullptr;  // preset amounts
    QLineEdit *Text13 = nullptr, *Text14 = nullptr, *Text15 = nullptr, *Text16 = nullptr; // manual speeds
    QLineEdit *Text17 = nullptr, *Text18 = nullptr, *Text19 = nullptr, *Text20 = nullptr; // running registers
    QLabel *scale0 = nullptr, *scale1 = nullptr, *scale2 = nullptr, *scale3 = nullptr;         // units of positions
    QLabel *scale10 = nullptr, *scale11 = nullptr, *scale12 = nullptr, *scale13 = nullptr;     // units of amounts
    QLabel *Label3 = nullptr, *Label4 = nullptr;   // Z and U captions of the axis rows
    UpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr, *UpDown4 = nullptr;

    // ---- jog, stop and clear buttons
    QPushButton *XP_SW = nullptr, *XM_SW = nullptr, *YP_SW = nullptr, *YM_SW = nullptr;
    QPushButton *ZP_SW = nullptr, *ZM_SW = nullptr, *UP_SW = nullptr, *UM_SW = nullptr;
    QPushButton *X_STOP_SW = nullptr, *Y_STOP_SW = nullptr, *Z_STOP_SW = nullptr, *U_STOP_SW = nullptr;
    QPushButton *X_CLEAR_SW = nullptr, *Y_CLEAR_SW = nullptr, *Z_CLEAR_SW = nullptr, *U_CLEAR_SW = nullptr;

    // ---- option frames
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;    // jog mode
    QRadioButton *Option4 = nullptr, *Option5 = nullptr, *Option6 = nullptr;    // speed rate
    QRadioButton *Option7 = nullptr, *Option8 = nullptr, *Option9 = nullptr,
                 *Option10 = nullptr, *Option11 = nullptr;                      // speed choice
    QRadioButton *Option12 = nullptr, *Option13 = nullptr;                      // index / program
    QGroupBox *Frame2 = nullptr, *Frame4 = nullptr, *Form7 = nullptr, *Frame7 = nullptr;

    // ---- home search
    QCheckBox *HomeAxisX = nullptr, *HomeAxisY = nullptr, *HomeAxisZ = nullptr, *HomeAxisU = nullptr;
    QLabel *Label7 = nullptr, *Label8 = nullptr;   // Z and U captions
    QPushButton *HomeStarSW = nullptr, *Command6 = nullptr;

    // ---- program and index drive
    QCheckBox *PrgAxisX = nullptr, *PrgAxisY = nullptr, *PrgAxisZ = nullptr, *PrgAxisU = nullptr;
    QLabel *Label10 = nullptr, *Label9 = nullptr;  // Z and U captions
    QLabel *Label18 = nullptr;                     // "REG"
    QLineEdit *RegNo = nullptr;
    UpDown *UpDown5 = nullptr;
    QPushButton *PrgStart = nullptr, *PrgStep = nullptr, *PrgStop = nullptr;
    QPushButton *AbsPoSet = nullptr;   // "ABS.Position Set": teaching

    // ---- status: RUN lamps and the limit and alarm message
    Lamp *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr;
    QLabel *Label17 = nullptr, *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr;
    QLabel *Label22 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // ---- the error message display (Label22): the line's trouble above the
    // unit's limit or alarm message
    void ShowUnitMessage(const QString &message);
    void SetLineTrouble(LineTrouble trouble);
    LineTrouble lineTrouble() const { return m_lineTrouble; }
    // Nothing known of the line or the unit: at start and when a port opens.
    void ClearErrorMessage();
    // Whether `who` (a manual command, a drive button) may write now. When a
    // transfer holds the line the display says so, ending in `outcome`: a
    // box would stand between a jog's press and its release. A command that
    // may write takes such a note away again.
    bool MayWriteOrTell(LineUser who, const QString &outcome = kNothingSent);

    // ---- buttons that open the other working windows
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr;

    // ---- menus (index as in the menu tree; unused indexes stay nullptr)
    QMenu *mnufile = nullptr, *mnuCom = nullptr, *mnuOption = nullptr, *mnuhelp = nullptr;
    std::array<QAction *, 8> mnufileitem{};
    QAction *mnuZT260UpAll = nullptr, *mnuZT260DoAll = nullptr;
    std::array<QAction *, 5> mnuZT260UpProgitem{};
    std::array<QAction *, 5> mnuZT260UpParamItem{};
    std::array<QAction *, 5> mnuZT260DoProgItem{};
    std::array<QAction *, 5> mnuZT260DoParamItem{};
    std::array<QMenu *, 2> mnuComSel{};
    std::array<QAction *, 9> mnuComItem{};
    std::array<QAction *, 3> mnuBPS{};
    std::array<QAction *, 2> mnuOptionItem{};
    std::array<QAction *, 1> mnuhelpItem{};

    // Per-axis views of the controls (nullptr for an index out of range).
    QLineEdit *positionBox(int axis) const;
    QLineEdit *speedBox(int axis) const;
    QLineEdit *amountBox(int axis) const;
    QLineEdit *manualSpeedBox(int axis) const;
    QLineEdit *registerBox(int axis) const;
    Lamp *runLamp(int axis) const;
    QCheckBox *homeAxisBox(int axis) const;
    QCheckBox *prgAxisBox(int axis) const;

    // ---- manual operation (handlers in src/mainwin) ----------------------
    // Connects the manual controls to the handlers below; the constructor's
    // last step. Families of per-axis controls share one handler taking the
    // axis (0 X .. 3 U); an index out of range makes a handler do nothing.
    void wireManualControls();

    // Jog buttons by index: 0 XP_SW, 1 XM_SW, 2 YP_SW, 3 YM_SW, 4 ZP_SW,
    // 5 ZM_SW, 6 UP_SW, 7 UM_SW.
    QPushButton *jogButton(int index) const;
    QPushButton *stopButton(int axis) const;
    void JogSW_Press(int index);        // MouseDown and KeyPress of the jog buttons
    void JogSW_Release(int index);      // MouseUp and KeyUp, or a press lost on the way
    void STOP_SW_Click(int axis);       // X_STOP_SW .. U_STOP_SW
    void CLEAR_SW_Click(int axis);      // X_CLEAR_SW .. U_CLEAR_SW
    // SendJogSpeedX .. SendJogSpeedU. A speed 1 to 4 goes out as the number
    // a parameter download sends for its DR item, speed 5 as the number of
    // the axis's Speed5 box; an item that holds none, or an empty box, is
    // not sent, the display says so, and false: the axis must not jog at
    // the speed the unit had before.
    bool SendJogSpeed(int axis);
    // "SPD" with the axis's commas, then `value` (two writes).
    void writeJogSpeed(int axis, qint64 value);
    void Option7_Click();
    void Option8_Click();
    void Option9_Click();
    void Option10_Click();
    void Option11_Click();

    void DisplayBox_GotFocus(int box);           // Text1 .. Text8 (box 0 .. 7)
    void AmountBox_KeyPress(int axis, int &key); // Text9 .. Text12; key 0 drops it
    void AmountBox_Change(int axis);
    void SpeedBox_Click(int axis);               // Text13 .. Text16
    void SpeedBox_KeyPress(int axis, int &key);
    void SpeedBox_Change(int axis);
    void RegisterBox_Change(int axis);           // Text17 .. Text20
    void SpeedUpDown_UpClick(int axis);          // UpDown1 .. UpDown4
    void SpeedUpDown_DownClick(int axis);
    void UpDown5_Change();

    void Option12_Click();
    void Option13_Click();
    void PrgStart_Click();
    void PrgStep_Click();
    void PrgStop_Click();
    void RegNo_KeyPress(int &key);
    void RegNo_Click();
    void RegNo_Change();

    void HomeStarSW_Click();
    void Command6_Click();

    // Every stop goes out through SendStop, whatever holds the line
    // (StopWrite): `writes` in order, around them the monitor paused (and
    // unread input thrown away) as `pause` says; `went` runs once it has
    // gone out. A stop the line cannot take now (the unit reads nothing) is
    // owed: the line writes it first as soon as the unit reads again, and
    // the error message display names it, by `what` ("X STOP"), until then.
    // One the port cannot take (closed) is told there at once, where it
    // stands in the way of no next stop. True when it went out now.
    enum class StopPause { None, Monitor, MonitorAndInput };
    bool SendStop(const QString &what, const QStringList &writes, StopPause pause,
                  const std::function<void()> &went = {});
    // A stop of what the program set moving; once it went, what it ends no
    // longer counts as running.
    bool SendOwedStop(const OwedStop &stop, StopPause pause);
    bool SendAxisStop(int axis, bool dropInput);   // "STO" and the axis letter
    // Stops all that the program set moving, before the line closes, for
    // every way out: a held press ends with its stop, and every jog and home
    // search started here and not seen to end gets its stop. A program or
    // index drive runs on in the unit as the unit's own.
    void StopAllStarted();
    // What the program set moving and has not seen end.
    const MotionLedger &motion() const { return m_motion; }
    // The axes on which something the program started may still move: a
    // jog, a home search, a drive running or stepped since its pause.
    QList<int> AxesThatMayMove() const;
    // Whether the positions, speeds, running registers and RUN lamps show
    // the last values the unit sent before the line went (they are greyed
    // until it answers).
    bool DisplaysLastKnown() const { return m_lastKnown; }

    // Working state of these handlers.
    std::array<int, 4> speedRestoreDepth{};
    int regNoRestoreDepth = 0;
    // The Speed5 boxes whose text in the settings file was refused: the
    // start-up leaves them empty rather than showing a speed never given.
    std::array<bool, kAxes> speedSettingRefused{};
    // ---- end of manual operation -------------------------------------------

    // ---- start-up and monitor poll
    void Form_Load();
    void Form_Activate();
    void Timer1_Timer();
    void Timer2_Timer();
    // Time-outs of one speed search try and of the on-line check (tests shorten them).
    static int SpeedSearchTryMs;
    static int OnlineCheckMs;

    // ---- menus and window buttons
    void mnufileitem_Click(int Index);
    void mnuComItem_Click(int Index);
    void mnuBPS_Click(int Index);
    void mnuOptionItem_Click(int Index);
    void mnuhelpItem_Click(int Index);
    void Command1_Click();
    void Command4_Click();   // "Program Edit": the editor of the unit's model
    void Command5_Click();   // "Parameter/Mode": the parameter grid window

    // ---- teaching (TeachPositions.cpp; the plan is made in src/program)
    void AbsPoSet_Click();

    // ---- settings file
    void LoadSettings();
    void SaveSettings();   // writes the file, closes the port, ends the program
    // Every way out passes here: File > Exit, the close box and a window
    // manager's close. False when the program goes on: a running transfer
    // was asked about, and the program closes after it only when the
    // operator chose to end it.
    bool CloseProgram();
    // The same close when nobody is there to answer (a signal asked the
    // program to end): nothing is asked and no box waits, what a box would
    // say goes to the error output; a running transfer ends as its Cancel
    // ends it and tells what it left, then the program closes. A second
    // request while it closes changes nothing.
    void CloseProgramUnasked();
    // The process ends without the close above (Qt ends it when its display
    // has gone): what moves is stopped, what a transfer read is stored and
    // what it left told on the error output, and the settings are saved.
    void ProcessExits();

    // ---- parameter exchange (ParamTransfer.cpp; the exchanges are in src/params)
    // Menu handlers: Index 0 all axes of the unit, 1 to 4 one axis X to U.
    void mnuZT260UpParamItem_Click(int Index);
    void mnuZT260DoParamItem_Click(int Index);
    // The same transfers, telling how they ended (the "All" entries and the
    // start-up use these). `rest`: a line told below the message of a
    // transfer that did not end whole (what of an "All" did not follow).
    ParamTransferResult RunParamUpLoad(int Index, const QString &rest = {});
    ParamTransferResult RunParamDownLoad(int Index, const QString &rest = {});
    // The parameters a download for Index would refuse before its first
    // command, as it checks them; none when it may go.
    std::vector<UnsendableParam> ParamDownloadRefusals(int Index) const;
    // Longest wait for one reply of the unit, in ms (tests shorten it).
    int ParamReplyTimeoutMs = kReplyTimeoutMs;
    // ---- end of parameter exchange

    // ---- program transfer menus (ProgramMenus.cpp, ProgramTransfer2.cpp; the
    // register loop and the transfer windows are in src/transfer)
    // Index 0 all axes of the unit, 1 to 4 one axis X to U. On the 4-axis
    // unit they open the download or upload window for those axes; the
    // transfer runs from its Start. On the 2-axis unit they transfer the
    // program of X and Y, or of the one axis, at once (RunProgramTransfer2).
    void mnuZT260DoProgItem_Click(int Index);
    void mnuZT260UpProgitem_Click(int Index);
    // The "All" entries of DownLoad and UpLoad: every parameter, then, when
    // that transfer succeeded, the program menu with Index 0. The 2-axis
    // DownLoad checks the parameters and the whole program before its first
    // parameter goes out: a refusal of either sends nothing. On the 4-axis
    // unit the window opened tells that the parameters went.
    void mnuZT260DoAll_Click();
    void mnuZT260UpAll_Click();

    // The 2-axis program of one axis, registers 0 to 53, between the unit
    // and the program table, on the shared register loop: PrgramDownLoad
    // takes 1 X or 2 Y, ProgramUpLoad 0 X or 1 Y (another axis does
    // nothing). The caller holds the line, keeps the monitor quiet and shows
    // the wait window, whose Cancel ends the transfer; the register in hand
    // is shown in its second line. The result code (TransferResult):
    // download 54 done, 2001 + r failed at register r, 9999 cancelled;
    // upload 0 done, the same codes otherwise. A failure has been shown
    // ("ERROR :: X axis / Reg No. 5") when it returns. A download checks
    // all 54 registers before the first goes out (within a run, the run
    // has checked every axis): one that cannot be sent refuses it whole,
    // 2001 + the first such register.
    int PrgramDownLoad(int axis);
    int ProgramUpLoad(int axis);
    // The program transfer of the 2-axis unit that the menus and the 2-axis
    // editor run: for Index 0 X then Y, for 1 or 2 that axis, in front of
    // the wait window titled `title`, holding the line throughout. A
    // download in which any register of any of its axes cannot be sent is
    // refused before the first goes out (the first named, how many more),
    // the unit keeping its program, and ends with "Download Error!!". It ends
    // with the line free, the monitor polling, the wait window gone, and
    // the closing message ("Download Complete!!", "Download Error!!",
    // "Upload Complete!!", "Cancel!"). The result code (kept in
    // TransferResult as well); nothing when nothing was started (the line
    // is held by another transfer, no axis of the unit, the program table
    // cannot be used). `afterParameters`: the program part of an "All"
    // entry, whose parameters went first; however it then ends short of
    // its last register, it says that the parameters went and what of the
    // program did. `checked`: the words the DownLoad "All" checked before
    // its parameters went, sent as they were checked; without them the
    // download encodes the table as it stands.
    std::optional<int> RunProgramTransfer2(bool download, int Index, const QString &title,
                                           bool afterParameters = false,
                                           std::shared_ptr<DownloadWords> checked = nullptr);
    // The 2-axis DownLoad "All": the parameters and the program of X and Y
    // checked first, both as their own downloads check them; then the
    // parameters and, once they went, the program as it was checked. A
    // refusal of either is told, naming each refused part, and sends
    // nothing. The program's wait window is titled `title`.
    void DownloadAll2(const QString &title);
    // While it runs the 2-axis editor's DownLoad and UpLoad are unavailable.
    bool ProgramTransfer2Running() const { return m_program2Running; }
    // Longest wait for one register's answer, in ms (tests shorten it).
    int ProgramReplyTimeoutMs = kReplyTimeoutMs;

    // The first focus, the focus the window gets back when another window
    // or box closes, and the focus after a click, is never on a control
    // whose keys start a motion: it moves to `safe` when given and in use,
    // else to the X STOP button.
    bool startsMotion(const QWidget *w) const;
    void KeepFocusOffMotion(QPushButton *safe = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectLink();
    void UnitReplied();
    bool WaitForVersion(int timeoutMs);
    bool SearchLineSpeed(int *lastError);
    void ChooseModel();
    void SetUpDisplays();
    void CheckRestoredRegister();
    void StartupParameterUpload();
    void EndFinishedDrives();
    // A 2-axis status reply's RUN outputs (`port`) end the program drives
    // they show ended.
    void SeeTwoAxisDrivesEnd(std::optional<int32_t> port);
    void WatchSilence(bool polling);
    // The writes of a stop as one text to the line: gone out now (`went`
    // has run), owed by the line (`went` runs once it goes), or not sent
    // (the port is not open).
    enum class StopSent { Now, Owed, Not };
    StopSent WriteStop(const QString &what, const QStringList &writes, const std::function<void()> &went = {});
    void TellStopNotSent(const QString &what);
    // The stops the line owes, told until they go out or the port closes.
    struct StopOwedByLine {
        QString text;
        QString what;
        std::function<void()> went;
    };
    QList<StopOwedByLine> m_stopsOwedByLine;
    QStringList m_stopsWentLate;   // the stops that went out late, told until the line is used again
    QStringList stopsLostNotes();
    QString m_stopsDropped;        // owed stops the closing port dropped, for its box
    QStringList m_stopsDroppedWhat;   // their names ("X STOP")
    // Stops Com > Port dropped with the old line, told for as long as what
    // they were to stop may still move.
    struct StopsLost {
        QStringList whats;
        QList<int> axes;
    } m_stopsLost;
    void OwedStopWent(const QString &text);
    void OwedStopsDropped(const QStringList &texts);
    // The display's lines for the owed stops and for those that went late.
    QStringList stopNotes() const;
    ManualEvents *m_manualEvents = nullptr;   // and the owner of the motion buttons' presses
    bool m_askingDriveEnd = false;   // Stop's question whether to end a paused drive stands
    MotionLedger m_motion;
    // A Step went out for the axis's program drive since its last pause: the
    // drive runs a register, whatever its pause flag says.
    std::array<bool, kAxes> m_steppedSincePause{};
    bool m_closingUnasked = false;
    bool m_settingsSaved = false;   // written at closing (or could not be)
    void finishClose();
    // A transfer the program ends with no time left for it to end as its
    // Cancel does: what it read is stored, what it left told.
    void transferLeft();
    // The stops the line did not take at the end, and what may move on.
    void tellStopsLeft();
    bool writeSettings();
    bool m_lastKnown = false;
    void showLastKnown(bool lastKnown);
    QString m_movingWhenLost;   // the axes that may still move, while the line is in trouble
    // The status queries written when each axis's program drive was last set
    // running from here (started or resumed): only a reply to a later one
    // tells of that run.
    std::array<quint64, kAxes> m_statusAskedAtRun{};
    // The 2-axis RUN output of the axis seen lit since that run.
    std::array<bool, kAxes> m_runSeenLit{};
    void ProgramStartWritten(int axis);
    // A start or resume of the axis's program drive written: only what the
    // unit says from now on tells of this run.
    void RunWritten(int axis);
    // A program or index drive this program started on the axis and has not
    // seen end: running, paused or stepped. The frame's Stop reaches it
    // whether or not its box is still ticked.
    bool programDriveStartedHere(int axis) const;
    bool indexDriveStartedHere(int axis) const;
    // A frame's Stop that reached no axis is told until a box of that frame
    // is ticked (nothing can start there before) or its Stop reaches one.
    enum class StopFrame { None, Home, Drive };
    StopFrame m_nothingStoppedIn = StopFrame::None;
    void tellNothingStopped(StopFrame frame);
    void endNothingStopped(StopFrame frame);
    void LineClosedUnder();
    void LineUnitChanged();
    QString m_otherUnitTold;   // the unit of the other model last told in a box
    SilenceWatch m_silence;
    LineTrouble m_lineTrouble = LineTrouble::None;
    QString m_unitMessage;
    QString m_lineRefusal;   // the last command refused for a transfer's sake, or stop not sent
    QString m_lineRefusalUnit;   // the unit on the line that m_lineRefusal names as its cause
    // The axes whose speed choice m_speedRefusedChoice did not go out, or
    // whose jog was not sent for its speed, and why; shown while that choice
    // is chosen and the cause holds (the parameter or box gets a number, the
    // speed is no longer 0). A jog refused for want of a Jog Mode is shown
    // until one is chosen.
    std::array<JogSpeedTrouble, kAxes> m_speedRefused{};
    int m_speedRefusedChoice = 0;
    bool m_noJogMode = false;
    // The chosen Speed (1 to 5, 0 for none) and what it sends for `axis`:
    // its number, or why it has none.
    int chosenSpeed() const;
    std::optional<qint64> jogSpeedValue(int axis, int choice, JogSpeedTrouble *trouble) const;
    void noteJogSpeed(int axis, int choice, JogSpeedTrouble trouble);
    void recheckJogSpeedRefusals();
    void showErrorMessage();
    bool m_activated = false;
    bool m_program2Running = false;
    std::array<QRadioButton *, 6> settingOptions() const;
    void collectSettingFlags();
    bool settingsDamaged = false;   // the settings file read at start had lines not understood
    bool settingsUnreadable = false;   // a settings file was there at start but could not be read
    void buildMenus();
    void teachInto(ProgramTable &table, UnitKind kind);
    void wireMenus();
    void buildControls();
    // What the windows below this one take from it and ask of it (LowerWindows.cpp).
    void wireLowerWindows();
    void unwireLowerWindows();
};

// The message of a failure number of the serial port; `detail` (the port's
// FailureDetail: device and system reason) follows on a second line when
// given.
QString PortErrorText(int number, const QString &detail = {});

// Option > ScanTime refusing `answer`, a period outside what the monitor
// timer takes; the period stays `periodMs`.
QString ScanTimeRefusedText(const QString &answer, int periodMs);

// The main window in use, or nullptr before it is created.
frmMain *MainWindow();
