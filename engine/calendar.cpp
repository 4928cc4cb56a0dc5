// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/calendar.hpp"

namespace fragolin {

LocalDateTime AddDays(const LocalDateTime& date, long) { return date; }
int WeekdayIndex(const LocalDateTime&) { return 0; }
std::string_view MonthName(const LocalDateTime& date) { return kMonthNames[date.Month - 1]; }
std::string_view WeekdayName(const LocalDateTime& date) { return kWeekdayNames[WeekdayIndex(date)]; }
std::string ShortTime(const LocalDateTime&) { return {}; }

}  // namespace fragolin
