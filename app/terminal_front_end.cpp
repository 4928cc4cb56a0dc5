// Not built yet: placeholder so the program links.
#include "app/terminal_front_end.hpp"

namespace fragolin {
int RunTerminalDialog(const Options&) { return 1; }
}  // namespace fragolin
