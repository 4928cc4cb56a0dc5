#pragma once
// Requests per client address: each address may send a burst of up to the minute's
// allowance, which refills evenly over the minute.
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace fragolin {

class RequestLimiter {
public:
    using Time = std::chrono::steady_clock::time_point;
    explicit RequestLimiter(int perMinute) : perMinute_(perMinute) {}

    // True when the request may go ahead (and counts it).
    bool Admit(const std::string& client, Time now);

private:
    struct Allowance {
        double left = 0;
        Time updated;
    };
    void ForgetFullAllowances(Time now);

    double perMinute_;
    std::mutex mutex_;
    std::map<std::string, Allowance> clients_;
    Time lastSweep_{};
};

}  // namespace fragolin
