// The game executable: everything it does lives in the library's app layer.
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return pp::app::runApp(args, std::cout, std::cerr);
}
