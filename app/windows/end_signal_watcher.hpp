#pragma once
// The end signals (SIGINT, SIGTERM, SIGHUP) as a Qt signal in the event loop.
#include <QObject>

#include <memory>

#include "app/end_signals.hpp"

class QSocketNotifier;

namespace fragolin {

class EndSignalWatcher final : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on, until destroyed.
    EndSignalWatcher();
    ~EndSignalWatcher() override;

signals:
    // Emitted in the event loop, once per burst of signals.
    void EndRequested();

private:
    void OnWake();

    EndSignals signals_;
    // Declared after the pipe, so it lets go of the pipe before the pipe is closed.
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace fragolin
