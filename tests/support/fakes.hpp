#pragma once
// Injected clock and chance for tests: a test fixes the time and picks each random branch.
#include <deque>
#include <initializer_list>

#include "core/services.hpp"

namespace fragolin::test {

class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalDateTime now = {2026, 12, 18, 14, 5, 0}) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    void Set(LocalDateTime now) { now_ = now; }

private:
    LocalDateTime now_;
};

// Hands out the scripted values in order; once a queue is empty it hands out
// its fallback (0 and 0.0 unless set).
class ScriptedRandom final : public RandomSource {
public:
    void PushInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }
    void PushReals(std::initializer_list<double> values) { reals_.insert(reals_.end(), values); }
    void SetFallback(int intValue, double realValue) {
        fallbackInt_ = intValue;
        fallbackReal_ = realValue;
    }
    int Below(int n) override {
        ++draws_;
        int value = fallbackInt_;
        if (!ints_.empty()) {
            value = ints_.front();
            ints_.pop_front();
        }
        return value < n ? value : n - 1;
    }
    double Real() override {
        ++draws_;
        double value = fallbackReal_;
        if (!reals_.empty()) {
            value = reals_.front();
            reals_.pop_front();
        }
        return value;
    }
    // How many values were drawn so far.
    int Draws() const { return draws_; }

private:
    std::deque<int> ints_;
    std::deque<double> reals_;
    int fallbackInt_ = 0;
    double fallbackReal_ = 0.0;
    int draws_ = 0;
};

}  // namespace fragolin::test
