/*
 * Checks the row once, at creation, so it must already be placed by then.
 */
#include "match/EndLevel.h"

namespace pp {

void EndLevel::onCreate() {
    ObjectRef row = world().find("numHero");
    if (!row.exists()) return;
    if (!world().find("Hero").exists() || row->localPosition().y >= 1.5f) world().destroy(row);
}

}  // namespace pp
