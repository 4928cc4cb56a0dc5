#pragma once
// Calendar arithmetic and German weekday and month names, from our own tables.
#include <array>
#include <string>
#include <string_view>

#include "core/services.hpp"
#include "text/windows1252.hpp"

namespace fragolin {

inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "Januar", "Februar", "März"_w, "April", "Mai", "Juni",
    "Juli", "August", "September", "Oktober", "November", "Dezember"};

// Index 0 is Monday.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

// The date n calendar days after the given one (time of day kept).
LocalDateTime AddDays(const LocalDateTime& date, long days);

// 0 = Monday ... 6 = Sunday.
int WeekdayIndex(const LocalDateTime& date);

std::string_view MonthName(const LocalDateTime& date);
std::string_view WeekdayName(const LocalDateTime& date);

// "hh:mm", both with two digits.
std::string ShortTime(const LocalDateTime& time);

}  // namespace fragolin
