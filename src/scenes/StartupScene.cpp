// The start-up scene: the start-up screen that hands over to the menu, and the two service
// objects that live from here to the end of the run (the ads bridge "ADS" and the ad manager).
#include "menu/CheckInternet.h"
#include "menu/ExitButtonShow.h"
#include "menu/FirstScene.h"
#include "menu/wwwBlock.h"
#include "profile/ProfileStore.h"
#include "scene/Camera.h"
#include "scene/SpriteRenderer.h"
#include "scenes/Decor.h"
#include "scenes/Prefabs.h"
#include "scenes/Scenes.h"
#include "scenes/Translations.h"
#include "services/Example.h"
#include "services/ads_go.h"

namespace pp::scenes {

void registerStartupScene() {
    World::registerScene(kStartup, [](SceneBuilder& b) {
        // Services first: the ad manager must exist before any menu or match object.
        b.object("ADS").add<ads_go>([](ads_go& a) {
            a.rewardReady = true;  // the game offers rewarded videos
            a.redirectToScene = "";
        });
        b.object("AdManager").add<Example>([](Example& e) {
            e.splashSlotId = "887401236";
            e.rewardSlotId = "945712083";
            e.appKey = "5f2a9c3e8b1d4a6f0c7e9b2d";
            e.channel = "google";
        });

        ObjectBuilder cam = b.object("Main Camera").tag("MainCamera").at({0, 0, -10});
        cam.add<Camera>([](Camera& c) {
            c.fieldOfView = 60;
            c.background = rgb(0xffcc80);
        });

        // The start-up screen: logo, title, a loading line and a tagline that shows up late.
        ObjectBuilder screen = b.object("startScreen").layer(World::kLayerUI);
        screen.add<FirstScene>();
        {
            ObjectBuilder logo = screen.child("logo");
            logo.layer(World::kLayerUI).at({0, 1.4f, 0});
            logo.add<SpriteRenderer>([](SpriteRenderer& s) {
                s.sprite = "logo_paw";
                s.boundsSize = vec3(3, 3, 0.01f);
            });
            ObjectBuilder title = screen.child("title");
            title.layer(World::kLayerUI).at({0, -0.8f, -0.01f});
            label(title, "Paw Parade", 0.5f, rgb(0x5d4037));
            ObjectBuilder loading = screen.child("loading");
            loading.layer(World::kLayerUI).at({0, -4.2f, -0.01f});
            label(loading, phrase::loading().en, 0.25f, rgb(0x6d4c41));
            translated(loading, phrase::loading());
            ObjectBuilder tip = screen.child("tagline");
            // midway between the title and the parade's heads, room for a tagline of two lines
            tip.layer(World::kLayerUI).at({0, -1.88f, -0.01f});
            label(tip, phrase::tagline().en, 0.2f, rgb(0x8d6e63));
            translated(tip, phrase::tagline());
            tip.add<ExitButtonShow>([](ExitButtonShow& e) { e.timer = 0.8f; });
            // the worn skin leads a few pets across the screen
            buildParade(b, screen.ref(), {-1.3f, -3.8f, 0}, 0.8f, profile().getInt("curSkin"));
        }

        // The connectivity probe; nothing waits for its answer.
        ObjectBuilder net = b.object("internetCheck");
        net.add<CheckInternet>([](CheckInternet& c) {
            c.probeAddress = "https://www.wikipedia.org/";
            c.marker = "html";
        });
        net.add<wwwBlock>();
    });
}

}  // namespace pp::scenes
