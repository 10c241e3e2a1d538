#include "scenes/SkinCatalogue.h"

#include <string>

#include "scene/MeshRenderer.h"
#include "scenes/Prefabs.h"
#include "services/SkinCollector.h"

namespace pp::scenes {

namespace {
// Body, backpack and trim colours per skin: a hand-picked palette, cycled with shifts so that
// every skin looks different.
const int kBodies[] = {0xf5f5f5, 0xffcc80, 0x8d6e63, 0x424242, 0xffab91, 0xfff59d, 0xa5d6a7, 0x90caf9, 0xce93d8};
const int kPacks[] = {0xe53935, 0x1e88e5, 0x43a047, 0xfdd835, 0x8e24aa};
const char* kMeshes[] = {"dog", "cat", "fox", "bunny", "bear"};
}  // namespace

ObjectRef buildSkinCatalogue(SceneBuilder& b, ObjectRef templates) {
    std::vector<ObjectRef> skins;
    for (int i = 0; i < kSkinCount; ++i) {
        ObjectBuilder skin = b.object("skin" + std::to_string(i), templates);
        Color body = rgb(kBodies[i % 9]);
        Color pack = rgb(kPacks[(i / 9 + i) % 5]);
        Color trim = rgb(kBodies[(i * 4 + 3) % 9]);
        std::string meshName = kMeshes[i / 9];
        skin.child("Cube", [&](ObjectBuilder& cube) {
            cube.add<MeshRenderer>([&](MeshRenderer& r) {
                r.mesh = meshName;
                r.skinned = true;
                r.materials = {Material{"body", body}, Material{"backpack", pack}, Material{"trim", trim}};
                r.boundsSize = vec3(1, 1.2f, 1);
            });
        });
        skins.push_back(skin.ref());
    }
    ObjectBuilder holder = b.object("SkinCollector").at({0, -500, 0});
    holder.add<SkinCollector>([&](SkinCollector& s) { s.skins = skins; });
    return holder.ref();
}

}  // namespace pp::scenes
