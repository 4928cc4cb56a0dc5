#pragma once
// SIGINT, SIGTERM and SIGHUP end the dialog as closing the window does. The
// handler only notes the signal and writes a byte into a pipe, whose other end
// wakes the front end's wait; the dialog is ended and saved by the normal code path.
#include <csignal>
#include <cstddef>
#include <iterator>

namespace fragolin {

class EndSignals {
public:
    // Installs the handlers; the destructor puts the earlier ones back.
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Becomes readable when an end signal has come.
    int WakeFd() const { return wakeFds_[0]; }
    static bool Raised();

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

    int wakeFds_[2] = {-1, -1};
    struct sigaction previous_[std::size(kSignals)] {};
};

}  // namespace fragolin
