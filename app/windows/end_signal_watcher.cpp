/*
 * Emits EndRequested from the event loop whenever the wake descriptor of signals_ turns readable,
 * draining it first so that a burst of signals yields one emission.
 */
#include "app/windows/end_signal_watcher.hpp"

#include <QSocketNotifier>

#include <unistd.h>

namespace fragolin {

EndSignalWatcher::EndSignalWatcher() {
    // Without a descriptor no notifier is made, so EndRequested is never emitted.
    if (signals_.WakeFd() < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signals_.WakeFd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &EndSignalWatcher::OnWake);
}

EndSignalWatcher::~EndSignalWatcher() = default;

void EndSignalWatcher::OnWake() {
    char bytes[64];
    // Reads until nothing is left, so the notifier does not fire again for the same burst.
    while (read(signals_.WakeFd(), bytes, sizeof bytes) > 0) {
    }
    emit EndRequested();
}

}  // namespace fragolin
