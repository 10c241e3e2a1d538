// The analytics file holds whole lines only: a file torn by an earlier run gets a line end before
// the next event, and a write the disk takes only in part is taken back and sent again later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "services/analytics/JsonlSink.h"

namespace fs = std::filesystem;
using pp::analytics::Event;
using pp::analytics::JsonlSink;

namespace {

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "pp-jsonl-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

Event numbered(int i) { return Event{1, "level_start", {{"level_count", i}, {"level_name", std::string("stage_1")}}}; }

// The "level_count" of every line, failing on a line that is not a whole event.
std::vector<int> counts(const std::vector<std::string>& lines, size_t from = 0) {
    std::vector<int> out;
    for (size_t i = from; i < lines.size(); ++i) {
        auto j = nlohmann::json::parse(lines[i], nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "line " << i + 1 << " is not whole: " << lines[i];
        if (!j.is_discarded()) out.push_back(j["params"][0][1].get<int>());  // ["level_count", N] comes first
    }
    return out;
}

}  // namespace

TEST(JsonlSink, AnAppendToATornFileStartsOnANewLine) {
    Folder dir;
    fs::path file = dir.path / "analytics.jsonl";
    { std::ofstream(file, std::ios::binary) << "{\"name\":\"level_start\",\"par"; }  // killed mid-line
    {
        JsonlSink sink(file);
        sink.write(numbered(1));
        sink.write(numbered(2));
    }
    auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"name\":\"level_start\",\"par");
    EXPECT_EQ(counts(lines, 1), (std::vector<int>{1, 2}));
}

// Under a file-size limit the disk takes part of a line: the file is cut back to whole lines, the
// events wait, and once there is room they all go in, in order, once each; said once.
TEST(JsonlSink, APartialWriteKeepsTheRestAndLeavesOnlyWholeLines) {
    Folder dir;
    fs::path file = dir.path / "analytics.jsonl";
    fs::path log = dir.path / "log.txt";
    pid_t pid = fork();
    if (pid == 0) {
        std::ofstream out(log);
        pp::setLogSink([&](const std::string& l) { out << l << "\n" << std::flush; });
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit lim = old;
        lim.rlim_cur = 1000;  // room for some lines, not for all
        setrlimit(RLIMIT_FSIZE, &lim);
        JsonlSink sink(file);
        for (int i = 1; i <= 40; ++i) sink.write(numbered(i));
        sink.flush();
        size_t waiting = sink.kept();
        for (int i = 41; i <= 45; ++i) sink.write(numbered(i));
        sink.flush();
        std::ofstream(dir.path / "mid.txt") << waiting << " " << sink.kept();
        fs::copy_file(file, dir.path / "limited.jsonl");
        setrlimit(RLIMIT_FSIZE, &old);
        sink.flush();
        _exit(sink.kept() == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream logIn(log);
    std::string said((std::istreambuf_iterator<char>(logIn)), {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;

    size_t waiting = 0, later = 0;
    std::ifstream(dir.path / "mid.txt") >> waiting >> later;
    EXPECT_GT(waiting, 0u);
    EXPECT_EQ(later, waiting + 5);
    auto limited = counts(linesOf(dir.path / "limited.jsonl"));
    EXPECT_EQ(limited.size(), 40 - waiting);
    EXPECT_LE(fs::file_size(dir.path / "limited.jsonl"), 1000u);

    std::vector<int> all;
    for (int i = 1; i <= 45; ++i) all.push_back(i);
    EXPECT_EQ(counts(linesOf(file)), all);
    EXPECT_NE(said.find("cannot write " + file.string() + " (File too large)"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;  // the failure, then the recovery
}
