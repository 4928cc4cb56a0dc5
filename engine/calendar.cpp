// Calendar arithmetic on the proleptic Gregorian calendar, and German names.
#include "engine/calendar.hpp"

#include <chrono>
#include <cstdio>

namespace fragolin {
namespace {

std::chrono::sys_days DayOf(const LocalDateTime& date) {
    return std::chrono::year_month_day{std::chrono::year{date.Year},
                                       std::chrono::month{static_cast<unsigned>(date.Month)},
                                       std::chrono::day{static_cast<unsigned>(date.Day)}};
}

}  // namespace

LocalDateTime AddDays(const LocalDateTime& date, long days) {
    // The sum is in days since the epoch, so month and year ends carry over when it is converted
    // back to year, month and day: 31 January plus one day gives 1 February.
    const std::chrono::year_month_day result{DayOf(date) + std::chrono::days{days}};
    LocalDateTime moved = date;
    moved.Year = static_cast<int>(result.year());
    moved.Month = static_cast<int>(static_cast<unsigned>(result.month()));
    moved.Day = static_cast<int>(static_cast<unsigned>(result.day()));
    return moved;
}

int WeekdayIndex(const LocalDateTime& date) {
    // The ISO encoding counts Monday as 1 and Sunday as 7; subtracting one gives 0 to 6, the index
    // order of kWeekdayNames, so Sunday gives 6.
    return static_cast<int>(std::chrono::weekday{DayOf(date)}.iso_encoding()) - 1;
}

std::string_view MonthName(const LocalDateTime& date) {
    // A month outside 1 to 12 gives an empty name instead of indexing outside the table.
    if (date.Month < 1 || date.Month > 12) return {};
    return kMonthNames[static_cast<std::size_t>(date.Month - 1)];
}

std::string_view WeekdayName(const LocalDateTime& date) {
    return kWeekdayNames[static_cast<std::size_t>(WeekdayIndex(date))];
}

std::string ShortTime(const LocalDateTime& time) {
    char text[16];
    // Hour 9 and minute 5 give "09:05".
    std::snprintf(text, sizeof text, "%02d:%02d", time.Hour, time.Minute);
    return text;
}

}  // namespace fragolin
