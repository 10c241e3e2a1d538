#include "app/Recorder.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"

namespace pp::app {

namespace {

// Shortest text that reads back as the same float.
std::string num(float f) {
    char b[32];
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001 and reads back as the same value.
    std::snprintf(b, sizeof b, "%.9g", double(f));
    return b;
}

// Every key the game keeps, so the replay starts from the same profile.
std::vector<std::string> profileKeys() {
    std::vector<std::string> k;
    for (std::string_view key : {keys::gold, keys::maxPet, keys::numLvlPlayer, keys::firstGame, keys::firstStart,
                                 keys::curSkin, keys::showSkin, keys::crowdBonus, keys::weeklyStart, keys::newDay,
                                 keys::weekDay, keys::giftDay, keys::instBtn, keys::ratetik, keys::rateus})
        k.emplace_back(key);
    for (int i = 1; i <= 4; ++i) k.push_back(keys::composed(keys::skill, i));
    for (int i = 0; i < 64; ++i) k.push_back(keys::composed(keys::skin, i));
    for (int i = 1; i <= 9; ++i) k.push_back(keys::composed(keys::achi, i));
    // These two keys contain today's date, so the list has to be built when the recording starts.
    for (auto suffix : {keys::rewardedSuffix, keys::fullscreenSuffix})
        k.push_back(keys::dated(device::shortDateText(), suffix));
    return k;
}

}  // namespace

std::string Recorder::quote(const std::string& text) {
    std::string q = "\"";
    // Unsigned, so that the bytes of UTF-8 letters (0x80 and up) do not turn negative and count as
    // control characters below 0x20.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char b[8];
            // A line break becomes \x0a, which keeps the quoted text on one script line.
            std::snprintf(b, sizeof b, "\\x%02x", c);
            q += b;
        } else {
            q += char(c);  // letters of any script go as they are (the file is UTF-8)
        }
    }
    return q + "\"";
}

// Accepts just the escapes quote() writes. On failure `text` may already hold the part that was
// decoded.
bool Recorder::unquote(const std::string& q, std::string& text) {
    if (q.size() < 2 || q.front() != '"' || q.back() != '"') return false;
    text.clear();
    size_t end = q.size() - 1;
    for (size_t i = 1; i < end; ++i) {
        char c = q[i];
        if (c == '"') return false;
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash right before the closing quote has nothing to escape.
        if (++i >= end) return false;
        char e = q[i];
        if (e == '"' || e == '\\') {
            // In "a\x0ab" with its quotes, `end` is 7 and the x is at index 3. The digits at 4 and
            // 5 lie before `end`, become one byte, and `i` moves to 5 so that the loop goes on
            // with b.
            text += e;
        } else if (e == 'x' && i + 2 < end && std::isxdigit(static_cast<unsigned char>(q[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(q[i + 2]))) {
            text += char(std::stoi(q.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool Recorder::open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) error = "cannot write \"" + path + "\"";
    return bool(out_);
}

void Recorder::begin(const World& world, uint64_t seed, const std::string& scene) {
    out_ << "restart " << seed << " " << scene << "\n";
    out_ << "# a recorded session: pawparade --headless --script THIS_FILE replays it\n";
    ProfileStore& p = profile();
    for (const std::string& k : profileKeys()) out_ << "profile set " << k << " " << p.getInt(k) << "\n";
    // quoted: a stored name may hold anything, line ends included, and must stay one line
    out_ << "profile set-string " << keys::Nickname << " " << quote(p.getString(keys::Nickname)) << "\n";
    date_ = device::shortDateText();
    language_ = device::language();
    out_ << "date " << date_ << "\nlanguage " << language_ << "\n";
    screen_ = world.screenSize();
    out_ << "screen " << num(screen_.x) << " " << num(screen_.y) << "\n";
    last_ = world.input();
    out_ << "axis " << num(last_.horizontal) << " " << num(last_.vertical) << "\n";
    out_.flush();
}

void Recorder::frame(const World& world, float dt) {
    if (!out_) return;
    const Input& in = world.input();
    if (world.screenSize() != screen_) {
        screen_ = world.screenSize();
        out_ << "screen " << num(screen_.x) << " " << num(screen_.y) << "\n";
    }
    if (device::shortDateText() != date_) out_ << "date " << (date_ = device::shortDateText()) << "\n";
    if (device::language() != language_) out_ << "language " << (language_ = device::language()) << "\n";
    if (in.horizontal != last_.horizontal || in.vertical != last_.vertical)
        out_ << "axis " << num(in.horizontal) << " " << num(in.vertical) << "\n";
    if (in.keyAxes != last_.keyAxes) out_ << "input keys " << num(in.keyAxes.x) << " " << num(in.keyAxes.y) << "\n";
    // Position and held state are written on change, but down and up are events of one frame and
    // are written whenever set. Two clicks on the same spot would otherwise be lost.
    if (in.pointer != last_.pointer || in.pointerHeld != last_.pointerHeld || in.pointerDown || in.pointerUp) {
        out_ << "input pointer " << num(in.pointer.x) << " " << num(in.pointer.y);
        if (in.pointerDown) out_ << " down";
        if (in.pointerHeld) out_ << " held";
        if (in.pointerUp) out_ << " up";
        out_ << "\n";
    }
    if (!in.typedText.empty()) out_ << "input text " << quote(in.typedText) << "\n";
    if (in.erased > 0) out_ << "input erase " << in.erased << "\n";
    if (in.submitted) out_ << "input enter\n";
    if (in.cancelled) out_ << "input escape\n";
    if (in.pauseKey) out_ << "input pause-key\n";
    if (in.focused != last_.focused) out_ << "input focus " << (in.focused ? 1 : 0) << "\n";
    // Comes last because this line runs the frame, and the input lines above must be in place by
    // then.
    out_ << "frame " << num(dt) << "\n";
    out_.flush();  // a session that ends abruptly still replays up to its last frame
}

// Taken after the frame because the game may change the input itself. The replayed game makes the
// same changes, so the next comparison finds only what came from outside.
void Recorder::afterFrame(const World& world) { last_ = world.input(); }

void Recorder::consoleLine(const std::string& line) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    for (const char* windowOnly : {"quit", "screenshot", "render-stats"})
        if (first == windowOnly) return;
    // Blank lines and comments do nothing in a replay, and a text with a line break would become
    // more than one command.
    if (first.empty() || first[0] == '#' || line.find('\n') != std::string::npos) return;
    out_ << line << "\n";
    out_.flush();
}

bool Recorder::readStart(const std::string& scriptPath, uint64_t& seed, std::string& scene) {
    // only a file can be looked into twice: a pipe's first line would be gone for the script
    std::error_code ec;
    if (!std::filesystem::is_regular_file(scriptPath, ec)) return false;
    std::ifstream in(scriptPath);
    std::string line;
    if (!in || !std::getline(in, line)) return false;
    std::istringstream words(line);
    std::string cmd, extra;
    long long s = -1;
    if (!(words >> cmd >> s >> scene) || cmd != "restart" || s < 0 || (words >> extra)) return false;
    seed = uint64_t(s);
    return true;
}

}  // namespace pp::app
