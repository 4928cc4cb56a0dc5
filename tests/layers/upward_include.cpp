// Compiled with the include view of the shared core: the reply engine lies above
// it, so this include must not be found.
#include "engine/reply_engine.hpp"
