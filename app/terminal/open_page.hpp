#pragma once
// Opening a page in the user's browser.
#include <string>

namespace fragolin {

// Starts xdg-open on the address (UTF-8), directly and not through a shell, with the
// address as its one argument; its input and output go nowhere, so it cannot disturb
// the dialog. Does not wait for it. False when it cannot be started.
bool OpenPage(const std::string& url);

}  // namespace fragolin
