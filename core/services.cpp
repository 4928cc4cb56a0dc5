/*
 * Implements the system clock and seeded random source: local time via localtime_r, uniform draws
 * from a 64-bit Mersenne Twister, and a seed from the high-resolution clock.
 */
#include "core/services.hpp"

#include <chrono>
#include <ctime>

namespace fragolin {

LocalDateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour, local.tm_min, local.tm_sec};
}

int SeededRandom::Below(int n) {
    // For n of zero or less, returns 0 without drawing.
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator_);
}

double SeededRandom::Real() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator_);
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace fragolin
