#pragma once
// The game's side of the two analytics services. Reporting is fire-and-forget: nothing the
// game does depends on it, and a sink that cannot write only loses events.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pp::analytics {

using Value = std::variant<int, std::string>;
using Params = std::vector<std::pair<std::string, Value>>;  // in the order they were added

struct Event {
    int service = 1;  // 1: the game's own events; 2: the ad manager's plain events
    std::string name;
    Params params;
};

// Where events go: the platform's stand-in for the outside services.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(const Event& e) = 0;
    virtual void flush() = 0;  // "send buffered events now"
};

void installSink(std::unique_ptr<Sink> sink);  // nullptr: events are only tapped
Sink* sink();

// While one lives, nothing reported goes anywhere (not tapped or observed either): a replay of a
// played match reports nothing a second time.
class Muted {
public:
    Muted();
    ~Muted();
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;
};

// First service.
void report(const std::string& name, Params params = {});
void sendBuffered();

// Second service.
void start(const std::string& appKey, const std::string& channel);
void setLogging(bool on);
void report2(const std::string& name);

// Sees every event as it is reported (the runner's autopilot reads the match result from it).
void setObserver(std::function<void(const Event&)> observer);

// Every event since the last take, in order (the console's `events`).
std::vector<Event> takeTapped();
void clearTapped();

std::string toJsonLine(const Event& e);

}  // namespace pp::analytics
