/*
 * Overrides only the update, feeding the inherited pulse state scaled time.
 */
#include "services/ButtonZfix.h"

namespace pp {

void ButtonZfix::onUpdate() {
    pulse::advance(gameObject(), sc, startSc, step, scale, world().time().deltaTime * speed);
}

}  // namespace pp
