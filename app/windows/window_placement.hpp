#pragma once
// Where the windows go on the screen: rectangles of whole windows, frames included.
#include <QRect>

namespace fragolin {

// The window moved into the area, as far as it must; one larger than the area
// keeps its size and lies at the area's top left corner.
QRect KeepWithin(const QRect& area, QRect window);

// The browser window: at its own place when that leaves the main window free, else
// beside the main window, else where it leaves at least the input line free;
// always within the available area and no larger than it. The main window and the
// input line are given in screen coordinates.
QRect PlaceBrowserWindow(const QRect& available, const QRect& mainWindow, const QRect& inputLine);

}  // namespace fragolin
