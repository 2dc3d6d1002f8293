/*
 * Under a process-wide lock, points descriptor 2 at /dev/null while the object lives, and puts the
 * saved copy back when it is destroyed.
 */
#include "spreadsheet/StandardErrorSilence.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace spreadsheet {

namespace {

std::mutex& silenceLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

StandardErrorSilence::StandardErrorSilence() : lock_(silenceLock())
{
    // Buffered text is written out before the redirect, so it still reaches the real standard
    // error.
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere == -1)
        return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ != -1 && ::dup2(nowhere, STDERR_FILENO) == -1) {
        ::close(saved_);
        saved_ = -1;
    }
    ::close(nowhere);
}

StandardErrorSilence::~StandardErrorSilence()
{
    if (saved_ == -1)
        return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

} // namespace spreadsheet
