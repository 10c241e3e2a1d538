#include "match/Rotate.h"

namespace pp {

void Rotate::onUpdate() { gameObject().rotate(rotRate * world().time().deltaTime); }

}  // namespace pp
