#include "app/windows/end_signal_watcher.hpp"

#include <QSocketNotifier>

#include <unistd.h>

namespace fragolin {

EndSignalWatcher::EndSignalWatcher() {
    if (signals_.WakeFd() < 0) return;
    notifier_ = new QSocketNotifier(signals_.WakeFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignalWatcher::OnWake);
}

void EndSignalWatcher::OnWake() {
    char bytes[64];
    while (read(signals_.WakeFd(), bytes, sizeof bytes) > 0) {
    }
    emit EndRequested();
}

}  // namespace fragolin
