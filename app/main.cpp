// The game executable: everything it does lives in the library's app layer.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoPlayer.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto pilot = std::make_shared<pp::app::AutoPlayer>(std::cout);
    pp::app::installAutopilot([pilot](pp::World& w, pp::app::Runner& r) { (*pilot)(w, r); });
    return pp::app::runApp(args, std::cout, std::cerr);
}
