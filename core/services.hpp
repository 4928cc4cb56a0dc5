#pragma once
// What the engine gets from outside: the clock, chance and the working directory.
#include <cstdint>
#include <filesystem>
#include <random>

namespace fragolin {

struct LocalDateTime {
    int Year = 2000;
    int Month = 1;   // 1..12
    int Day = 1;     // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Below(int n) = 0;   // uniform 0..n-1
    virtual double Real() = 0;      // uniform [0, 1)
};

class SystemClock final : public Clock {
public:
    LocalDateTime Now() const override;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed) : generator_(seed) {}
    int Below(int n) override;
    double Real() override;

private:
    std::mt19937_64 generator_;
};

// A seed taken from the clock, for dialogs that were given none.
uint64_t ClockSeed();

struct Services {
    Clock& clock;
    RandomSource& random;
    std::filesystem::path workingDirectory;
};

}  // namespace fragolin
