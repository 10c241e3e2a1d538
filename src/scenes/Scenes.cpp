#include "scenes/Scenes.h"

namespace pp::scenes {

void registerAll() {
    registerMatchScene();
}

}  // namespace pp::scenes
