// Not built yet: placeholder so the program links.
#include "app/options.hpp"

namespace fragolin {
ParsedOptions ParseOptions(int, char**) { return {}; }
}  // namespace fragolin
