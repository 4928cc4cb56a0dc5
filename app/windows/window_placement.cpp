/*
 * Places the browser window by building seven candidate rectangles in a fixed order: its own
 * place, then right of, left of, below and above the main window, then above and below the input
 * line. Each is clamped into the available area by KeepWithin and sized no larger than it. The
 * choice is the first candidate clear of the main window, else the first clear of the input line,
 * else the fixed place.
 */
#include "app/windows/window_placement.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace fragolin {

namespace {

constexpr QPoint kBrowserPosition(445, 14);
constexpr QSize kBrowserSize(798, 495);

// The first of the places that leaves the given rectangle free.
std::optional<QRect> FirstClearOf(const std::array<QRect, 7>& places, const QRect& keepFree) {
    const auto clear = std::find_if(places.begin(), places.end(),
                                    [&](const QRect& place) { return !place.intersects(keepFree); });
    if (clear == places.end()) return std::nullopt;
    return *clear;
}

}  // namespace

QRect KeepWithin(const QRect& area, QRect window) {
    // For example, an area from 0 to 1279 and a window 798 wide at left 600: min(600, 1279 - 798 +
    // 1 = 482) gives 482. A window wider than the area makes the min negative, so max puts it at
    // the area's left edge.
    window.moveLeft(std::max(area.left(), std::min(window.left(), area.right() - window.width() + 1)));
    window.moveTop(std::max(area.top(), std::min(window.top(), area.bottom() - window.height() + 1)));
    return window;
}

QRect PlaceBrowserWindow(const QRect& available, const QRect& mainWindow, const QRect& inputLine) {
    const QSize size = kBrowserSize.boundedTo(available.size());
    const auto at = [&](int left, int top) { return KeepWithin(available, QRect(QPoint(left, top), size)); };
    const std::array<QRect, 7> places{
        at(kBrowserPosition.x(), kBrowserPosition.y()),
        at(mainWindow.right() + 1, mainWindow.top()),
        at(mainWindow.left() - size.width(), mainWindow.top()),
        at(mainWindow.left(), mainWindow.bottom() + 1),
        at(mainWindow.left(), mainWindow.top() - size.height()),
        at(kBrowserPosition.x(), inputLine.top() - size.height()),
        at(kBrowserPosition.x(), inputLine.bottom() + 1),
    };
    return FirstClearOf(places, mainWindow).value_or(FirstClearOf(places, inputLine).value_or(places.front()));
}

}  // namespace fragolin
