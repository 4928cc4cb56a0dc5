// Calendar arithmetic, German weekday and month names, short time.
#include <gtest/gtest.h>

#include "engine/calendar.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Every date gets the same time 14:05:30, so the tests can check that date arithmetic leaves the
// time fields alone.
LocalDateTime Date(int year, int month, int day) { return {year, month, day, 14, 5, 30}; }

struct AddCase { LocalDateTime from; long days; LocalDateTime to; };

// The cases cover the Gregorian leap rules. 2024 is divisible by 4 and is a leap year, and 2023 is
// not. 2000 is divisible by 400 and is a leap year, while 1900 is divisible by 100 but not 400 and
// is a common year.
TEST(CalendarTest, AddDaysCrossesMonthsYearsAndLeapDays) {
    const AddCase cases[] = {
        {Date(2026, 12, 18), 1, Date(2026, 12, 19)},
        {Date(2026, 12, 31), 1, Date(2027, 1, 1)},
        {Date(2027, 1, 1), -1, Date(2026, 12, 31)},
        {Date(2024, 2, 28), 1, Date(2024, 2, 29)},
        {Date(2023, 2, 28), 1, Date(2023, 3, 1)},
        {Date(2000, 2, 28), 1, Date(2000, 2, 29)},
        {Date(1900, 2, 28), 1, Date(1900, 3, 1)},
        {Date(2024, 3, 1), -1, Date(2024, 2, 29)},
        {Date(2026, 4, 30), 1, Date(2026, 5, 1)},
        {Date(2026, 12, 18), 0, Date(2026, 12, 18)},
        {Date(2026, 12, 18), 365, Date(2027, 12, 18)},
        {Date(2028, 1, 1), 366, Date(2029, 1, 1)},
        {Date(2026, 12, 18), -10000, Date(1999, 8, 2)},
    };
    for (const auto& c : cases) {
        const LocalDateTime got = AddDays(c.from, c.days);
        EXPECT_EQ(got.Year, c.to.Year) << c.days;
        EXPECT_EQ(got.Month, c.to.Month) << c.days;
        EXPECT_EQ(got.Day, c.to.Day) << c.days;
        EXPECT_EQ(got.Hour, 14);
        EXPECT_EQ(got.Minute, 5);
        EXPECT_EQ(got.Second, 30);
    }
}

// As the pairs in the cases show, WeekdayIndex counts from Monday as 0 to Sunday as 6.
TEST(CalendarTest, WeekdaysOfKnownDates) {
    struct Case { LocalDateTime date; int index; const char* name; };
    const Case cases[] = {
        {Date(2026, 12, 18), 4, "Freitag"},
        {Date(2026, 12, 21), 0, "Montag"},
        {Date(2026, 12, 20), 6, "Sonntag"},
        {Date(2000, 1, 1), 5, "Samstag"},
        {Date(2024, 2, 29), 3, "Donnerstag"},
        {Date(1998, 7, 14), 1, "Dienstag"},
        {Date(2027, 1, 6), 2, "Mittwoch"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekdayIndex(c.date), c.index) << c.name;
        EXPECT_EQ(WeekdayName(c.date), c.name);
    }
}

TEST(CalendarTest, MonthNames) {
    EXPECT_EQ(MonthName(Date(2026, 1, 1)), "Januar");
    EXPECT_EQ(MonthName(Date(2026, 3, 1)), "März"_w);
    EXPECT_EQ(MonthName(Date(2026, 12, 1)), "Dezember");
}

// Hours and minutes are padded to two digits and seconds are dropped, so 9:05:59 shows as 09:05
// with no rounding up.
TEST(CalendarTest, ShortTimeHasTwoDigitsEach) {
    EXPECT_EQ(ShortTime({2026, 12, 18, 9, 5, 59}), "09:05");
    EXPECT_EQ(ShortTime({2026, 12, 18, 14, 5, 0}), "14:05");
    EXPECT_EQ(ShortTime({2026, 12, 18, 0, 0, 0}), "00:00");
    EXPECT_EQ(ShortTime({2026, 12, 18, 23, 59, 0}), "23:59");
}

}  // namespace
}  // namespace fragolin::test
