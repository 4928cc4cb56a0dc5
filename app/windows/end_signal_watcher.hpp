#pragma once
// The end signals (SIGINT, SIGTERM, SIGHUP) as a Qt signal in the event loop.
#include <QObject>

#include "app/end_signals.hpp"

class QSocketNotifier;

namespace fragolin {

class EndSignalWatcher final : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on, until destroyed.
    EndSignalWatcher();

    // True once an end signal has come, also before the event loop could report it.
    static bool Raised() { return EndSignals::Raised(); }

signals:
    // Emitted in the event loop, once per burst of signals.
    void EndRequested();

private:
    void OnWake();

    EndSignals signals_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace fragolin
