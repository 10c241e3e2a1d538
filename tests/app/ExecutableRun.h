#pragma once
// Runs the real game executable in a scratch folder of its own (its data folder inside it) and
// hands back the exit status and both output streams.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pp::test {

struct Outcome {
    int status = -1;
    std::string out, err;
};

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExecutableRun : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("pawparade_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // `args` follow --headless and --data-dir; paths in them are quoted by the caller.
    Outcome run(const std::string& args) {
        std::string cmd = std::string("'") + PAWPARADE_EXE +
                          "' --headless --probe-address http://127.0.0.1:9/ --data-dir '" + (dir / "data").string() +
                          "' " + args + " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        int raw = std::system(cmd.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = readAll(dir / "out.txt");
        o.err = readAll(dir / "err.txt");
        return o;
    }
    // Writes a console script into the scratch folder and returns its quoted path.
    std::string script(const std::string& text) {
        std::ofstream(dir / "script.txt") << text;
        return "'" + (dir / "script.txt").string() + "'";
    }
};

}  // namespace pp::test
