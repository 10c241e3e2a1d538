/*
 * Polls the parent taken at creation; a box without one ends at its first update.
 */
#include "match/CountPetsBox.h"

namespace pp {

void CountPetsBox::onCreate() { Main = gameObject().parent(); }

void CountPetsBox::onUpdate() {
    if (!Main.exists()) world().destroy(object());
}

}  // namespace pp
