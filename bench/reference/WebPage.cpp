// The reference program on a page of its own (reference.html beside the game's page): it draws
// its frame on every animation frame, so bench/web-figures.mjs can count its frames a second in
// the same browser, under the same CPU slow-down, as the game's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "reference/InstancedReference.h"

namespace {

pp::bench::InstancedReference* reference = nullptr;

void frame() { reference->frame(); }

}  // namespace

int main() {
    static pp::bench::InstancedReference ref;
    std::string why;
    if (!ref.open(720, 1280, why)) {
        std::fprintf(stderr, "reference: %s\n", why.c_str());
        EM_ASM(window.referenceFailed = true);
        return 1;
    }
    reference = &ref;
    EM_ASM(window.referenceReady = true);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
