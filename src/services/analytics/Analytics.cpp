#include "services/analytics/Analytics.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace pp::analytics {

namespace {
struct State {
    std::unique_ptr<Sink> sink;
    std::vector<Event> tapped;
    std::function<void(const Event&)> observer;
    bool started2 = false;
    bool logging2 = false;
    int muted = 0;
};
State& state() {
    static State s;
    return s;
}
void emit(Event e) {
    auto& s = state();
    if (s.muted > 0) return;
    if (s.sink) s.sink->write(e);
    if (s.observer) s.observer(e);
    s.tapped.push_back(std::move(e));
}
}  // namespace

void installSink(std::unique_ptr<Sink> sink) {
    auto& s = state();
    // The outgoing sink gets to send its buffered events before it is destroyed.
    if (s.sink) s.sink->flush();
    s.sink = std::move(sink);
}
Sink* sink() { return state().sink.get(); }

Muted::Muted() { ++state().muted; }
Muted::~Muted() { --state().muted; }

void report(const std::string& name, Params params) { emit(Event{1, name, std::move(params)}); }

void sendBuffered() {
    if (auto* s = state().sink.get()) s->flush();
}

void start(const std::string& appKey, const std::string& channel) {
    auto& s = state();
    s.started2 = true;
    // the key is a secret of the account: never logged
    if (s.logging2) logInfo("analytics: second service started on channel \"" + channel + "\"");
    (void)appKey;
}

void setLogging(bool on) { state().logging2 = on; }

void report2(const std::string& name) {
    auto& s = state();
    if (s.logging2) logInfo("analytics: " + name);
    emit(Event{2, name, {}});
}

void setObserver(std::function<void(const Event&)> observer) { state().observer = std::move(observer); }

std::vector<Event> takeTapped() {
    std::vector<Event> out;
    out.swap(state().tapped);
    return out;
}
void clearTapped() { state().tapped.clear(); }

std::string toJsonLine(const Event& e) {
    // Pairs become two-element arrays, so {"coins", 5} gives ["coins",5]; order and repeated names
    // survive.
    nlohmann::json params = nlohmann::json::array();
    for (auto& [k, v] : e.params) {
        if (auto* i = std::get_if<int>(&v))
            params.push_back({k, *i});
        else
            params.push_back({k, std::get<std::string>(v)});
    }
    nlohmann::ordered_json j;
    j["service"] = e.service;
    j["name"] = e.name;
    j["params"] = params;
    // Invalid UTF-8 is replaced instead of throwing.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pp::analytics
