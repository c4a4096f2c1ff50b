/*
 * Opens the folder itself and takes a non-blocking exclusive flock on it: the lock lasts as long
 * as the descriptor stays open, so closing it in the destructor gives the folder up. A claim that
 * fails leaves no descriptor open and records either InUse or a reason. ClaimProgramFolder makes
 * the folder first, then keeps a taken claim in a function-local static until ReleaseProgramFolder
 * resets it.
 */
#include "platform/FolderClaim.h"

#include "platform/AppInfo.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <filesystem>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Holds the program's claim; resetting it closes the descriptor and so frees the lock.
std::unique_ptr<FolderClaim> &programClaim()
{
    static std::unique_ptr<FolderClaim> claim;
    return claim;
}

} // namespace

FolderClaim::FolderClaim(const QString &dir)
{
    // Not handed on to a program this one starts: it would keep the folder
    // after this copy has ended.
    m_fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_reason = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK instead of waiting.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Claimed;
        return;
    }
    // Kept before close, which may set errno again.
    const int error = errno;
    if (error == EWOULDBLOCK)
        m_state = State::InUse;
    else
        m_reason = QString::fromLocal8Bit(std::strerror(error));
    ::close(m_fd);
    // Keeps the destructor from closing the descriptor a second time.
    m_fd = -1;
}

FolderClaim::~FolderClaim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QString> MakeFolder(const QString &dir)
{
    std::error_code error;
    // The error_code form reports failure instead of throwing; a folder already there is no error.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(dir).toStdString()), error);
    if (!error)
        return std::nullopt;
    return QString::fromLocal8Bit(error.message());
}

bool ClaimProgramFolder()
{
    const QString folder = QDir::toNativeSeparators(AppPath());
    // Without its folder the program could keep no setting, program or
    // parameter: the true cause is told, not a lock it could not take.
    if (const auto why = MakeFolder(AppPath())) {
        MsgBox(QStringLiteral("The program folder %1 cannot be made: %2.\n"
                              "Start the program on another folder:\n%3 --home DIR")
                   .arg(folder, *why, AppTitle()),
               MsgButtons::Ok, QStringLiteral("Error Message"), MsgIcon::Critical);
        return false;
    }
    auto claim = std::make_unique<FolderClaim>(AppPath());
    switch (claim->state()) {
    case FolderClaim::State::Claimed:
        programClaim() = std::move(claim);
        return true;
    case FolderClaim::State::InUse:
        MsgBox(QStringLiteral("Another copy of %1 is running on the program folder %2.\n"
                              "Close that copy first, or start this one on another folder:\n%1 --home DIR")
                   .arg(AppTitle(), folder),
               MsgButtons::Ok, QStringLiteral("Error Message"), MsgIcon::Critical);
        return false;
    // No lock could be taken: the program goes on after a warning, without a claim.
    case FolderClaim::State::Unchecked:
        break;
    }
    MsgBox(QStringLiteral("Whether another copy of %1 is running on the program folder %2 cannot be checked: %3.\n"
                          "Two copies on one folder store over each other's programs, parameters and settings. "
                          "Start a second copy on another folder:\n%1 --home DIR")
               .arg(AppTitle(), folder, claim->reason()),
           MsgButtons::Ok, QStringLiteral("Error Message"), MsgIcon::Exclamation);
    // The unlocked claim is destroyed here; nothing holds the folder.
    return true;
}

void ReleaseProgramFolder()
{
    programClaim().reset();
}
