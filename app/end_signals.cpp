#include "app/end_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace fragolin {
namespace {

volatile std::sig_atomic_t g_endSignal = 0;
int g_wakeWriteFd = -1;

extern "C" void NoteEndSignal(int) {
    const int savedErrno = errno;
    g_endSignal = 1;
    if (g_wakeWriteFd >= 0) {
        [[maybe_unused]] const ssize_t written = write(g_wakeWriteFd, "!", 1);
    }
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals() {
    if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) wakeFds_[0] = wakeFds_[1] = -1;
    g_endSignal = 0;
    g_wakeWriteFd = wakeFds_[1];
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked wait returns at once
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous_[i]);
    // A reader that went away must not kill the dialog before it is saved.
    std::signal(SIGPIPE, SIG_IGN);
}

EndSignals::~EndSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    g_wakeWriteFd = -1;
    for (const int fd : wakeFds_) {
        if (fd >= 0) close(fd);
    }
}

bool EndSignals::Raised() { return g_endSignal != 0; }

}  // namespace fragolin
