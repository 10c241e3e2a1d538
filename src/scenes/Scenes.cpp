/*
 * Registers the start-up, menu and match scenes in one call.
 */
#include "scenes/Scenes.h"

namespace pp::scenes {

void registerAll() {
    registerStartupScene();
    registerMenuScene();
    registerMatchScene();
}

}  // namespace pp::scenes
