#include "app/server/request_limiter.hpp"

#include <algorithm>

namespace fragolin {
namespace {

constexpr std::chrono::minutes kSweepInterval{1};

double MinutesBetween(RequestLimiter::Time from, RequestLimiter::Time to) {
    return std::chrono::duration<double, std::ratio<60>>(to - from).count();
}

}  // namespace

bool RequestLimiter::Admit(const std::string& client, Time now) {
    const std::lock_guard lock(mutex_);
    ForgetFullAllowances(now);
    const auto [entry, added] = clients_.try_emplace(client, Allowance{perMinute_, now});
    Allowance& allowance = entry->second;
    allowance.left = std::min(perMinute_, allowance.left + MinutesBetween(allowance.updated, now) * perMinute_);
    allowance.updated = now;
    if (allowance.left < 1) return false;
    allowance.left -= 1;
    return true;
}

// An address whose allowance has refilled is the same as one never seen; dropping it
// keeps the table as small as the number of recently busy clients.
void RequestLimiter::ForgetFullAllowances(Time now) {
    if (now - lastSweep_ < kSweepInterval) return;
    lastSweep_ = now;
    std::erase_if(clients_, [&](const auto& entry) {
        const Allowance& allowance = entry.second;
        return allowance.left + MinutesBetween(allowance.updated, now) * perMinute_ >= perMinute_;
    });
}

}  // namespace fragolin
