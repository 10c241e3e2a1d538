#include "menu/wwwBlock.h"

namespace pp {
// No behaviour: the class exists so the scene can carry it.
}  // namespace pp
