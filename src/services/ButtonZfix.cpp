#include "services/ButtonZfix.h"

#include "services/ButtonZ.h"

namespace pp {

void ButtonZfix::onStart() {
    sc = startSc = gameObject().localScale().x;
    if (speed == 0) speed = 0.3f;
    if (scale == 0) scale = 1.2f;
    step = 1;
}

void ButtonZfix::onUpdate() {
    pulse::advance(gameObject(), sc, startSc, step, scale, world().time().deltaTime * speed);
}

}  // namespace pp
