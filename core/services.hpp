#pragma once
// What the engine gets from outside: the clock, chance and the working directory.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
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

// A random index into a table, sized by the table itself.
template <typename Table>
std::size_t PickIndex(RandomSource& random, const Table& table) {
    return static_cast<std::size_t>(random.Below(static_cast<int>(std::size(table))));
}

// A random entry of a table.
template <typename Table>
const auto& Pick(RandomSource& random, const Table& table) {
    return table[PickIndex(random, table)];
}

// A random entry among the first n of a table, for rules that draw from fewer
// entries than the table holds.
template <typename Table>
const auto& Pick(RandomSource& random, const Table& table, std::size_t firstN) {
    assert(firstN >= 1 && firstN <= std::size(table));
    return table[static_cast<std::size_t>(random.Below(static_cast<int>(firstN)))];
}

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
