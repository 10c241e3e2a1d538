#pragma once
// The game's scenes, registered by name with the runtime.
namespace pp::scenes {

// The app's first scene; its name is only the runner's business.
inline constexpr const char* kStartup = "startup";

void registerMatchScene();    // "game"
void registerMenuScene();     // "menu"
void registerStartupScene();  // kStartup
void registerAll();

}  // namespace pp::scenes
