#pragma once
// One object as JSON for the console: transform, hierarchy and every component's fields.
#include <nlohmann/json.hpp>
#include <string>

#include "scene/World.h"

namespace pp::app {

// {"name":…, "found":false} when obj is null.
nlohmann::ordered_json dumpObject(const std::string& name, SceneObject* obj);
// One frame of an object for comparing two runs: {"frame":…, "position":[x,y,z],
// "rotation":[x,y,z,w] (the world quaternion), "crowd":N for a leader}; every float reads back
// as the same bits.
nlohmann::ordered_json traceObject(long frame, const std::string& name, SceneObject* obj);
// A float as the shortest decimal that reads back as the same float (0.1f prints 0.1).
double shortFloat(float f);
// One output line; invalid UTF-8 in names or texts is replaced rather than thrown on.
std::string jsonLine(const nlohmann::ordered_json& j);

}  // namespace pp::app
