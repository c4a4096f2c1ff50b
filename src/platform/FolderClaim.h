#pragma once
// One program folder serves one running copy of the program: two copies on
// one folder would store over each other's programs, parameters and
// settings. A copy claims its folder at start with a lock on the folder
// itself. The system drops the lock when the copy ends, however it ends
// (closed, killed, power lost), so nothing is left behind to block the next
// start; and taking it writes nothing, so a read-only folder is claimed too.

#include <QString>

#include <optional>

class FolderClaim
{
public:
    enum class State {
        Claimed,    // this object holds the folder until it is destroyed
        InUse,      // another holder has it
        Unchecked,  // the folder cannot be locked (reason() says why)
    };

    explicit FolderClaim(const QString &dir);
    ~FolderClaim();
    FolderClaim(const FolderClaim &) = delete;
    FolderClaim &operator=(const FolderClaim &) = delete;

    State state() const { return m_state; }
    QString reason() const { return m_reason; }

private:
    int m_fd = -1;
    State m_state = State::Unchecked;
    QString m_reason;
};

// Makes a folder and the folders above it where they are missing. Nothing
// when it is there, else the system's reason why it cannot be made.
std::optional<QString> MakeFolder(const QString &dir);

// Claims the program folder (AppPath), made first when missing, for as long
// as the program runs. False when the folder cannot be made or another copy
// runs on it: the operator has been told, with the folder and how to choose
// another, and the program is to end before it opens anything. True when
// claimed, and also when the folder cannot be locked: the operator is then
// told that a second copy on it would go unnoticed.
bool ClaimProgramFolder();
// For tests: gives up the claim ClaimProgramFolder made.
void ReleaseProgramFolder();
