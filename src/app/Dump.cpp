/*
 * Turns a scene object into ordered JSON, either a full dump or a compact record of one frame.
 * Both paths send their floats through the same shortening step, so equal values print alike. The
 * full dump walks the object's live components and hands each a visitor that copies its fields
 * into that component's own entry. Nothing is kept between calls, and keys stay in the order they
 * are inserted.
 */
#include "app/Dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "match/Controll.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scene/UIText.h"

namespace pp::app {

using nlohmann::ordered_json;

// Tries 6 to 9 significant digits and stops at the first text that parses back to f. One third
// fails at 0.333333 and 0.3333333 and stops at 0.33333334. Nine digits are enough for any finite
// float, so the last try needs no fallback.
double shortFloat(float f) {
    if (!std::isfinite(f)) return double(f);  // the writer prints null
    if (f == 0) return 0.0;                   // no "-0.0"
    char buf[32];
    for (int p = 6; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

std::string jsonLine(const ordered_json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

namespace {

ordered_json vecJson(vec2 v) { return ordered_json::array({shortFloat(v.x), shortFloat(v.y)}); }
ordered_json vecJson(vec3 v) { return ordered_json::array({shortFloat(v.x), shortFloat(v.y), shortFloat(v.z)}); }
ordered_json colorJson(const Color& c) {
    return ordered_json::array({shortFloat(c.r), shortFloat(c.g), shortFloat(c.b), shortFloat(c.a)});
}
// Writes only the name, so parent and child links never recurse; an empty reference becomes null.
ordered_json refJson(ObjectRef r) {
    SceneObject* o = r.get();
    return o ? ordered_json(o->name()) : ordered_json(nullptr);
}

// Holds the target by reference, so that object must outlive the visitor. A field name visited
// twice keeps the last value.
class JsonFields : public FieldVisitor {
public:
    explicit JsonFields(ordered_json& out) : out_(out) {}
    void field(const char* n, bool& v) override { out_[n] = v; }
    void field(const char* n, int& v) override { out_[n] = v; }
    void field(const char* n, float& v) override { out_[n] = shortFloat(v); }
    void field(const char* n, std::string& v) override { out_[n] = v; }
    void field(const char* n, vec2& v) override { out_[n] = vecJson(v); }
    void field(const char* n, vec3& v) override { out_[n] = vecJson(v); }
    void field(const char* n, Color& v) override { out_[n] = colorJson(v); }
    void field(const char* n, ObjectRef& v) override { out_[n] = refJson(v); }
    void field(const char* n, std::vector<ObjectRef>& v) override {
        auto a = ordered_json::array();
        for (auto& r : v) a.push_back(refJson(r));
        out_[n] = a;
    }
    void field(const char* n, std::vector<std::string>& v) override { out_[n] = v; }
    void field(const char* n, std::vector<int>& v) override { out_[n] = v; }
    void field(const char* n, std::vector<float>& v) override {
        auto a = ordered_json::array();
        // Stored directly, a float would widen to double and 0.1f would print as
        // 0.10000000149011612.
        for (float f : v) a.push_back(shortFloat(f));
        out_[n] = a;
    }

private:
    ordered_json& out_;
};

}  // namespace

ordered_json dumpObject(const std::string& name, SceneObject* o) {
    ordered_json j;
    j["name"] = o ? o->name() : name;
    j["found"] = o != nullptr;
    if (!o) return j;
    j["active"] = o->activeInHierarchy();
    j["tag"] = o->tag();
    j["layer"] = o->layer();
    j["position"] = vecJson(o->position());
    j["localPosition"] = vecJson(o->localPosition());
    j["rotation"] = vecJson(o->eulerAngles());
    j["localScale"] = vecJson(o->localScale());
    j["parent"] = refJson(o->parent());
    auto children = ordered_json::array();
    for (auto& c : o->children()) children.push_back(refJson(c));
    j["children"] = children;

    ordered_json comps = ordered_json::object();
    for (auto& c : o->components()) {
        // Skipped before naming, so destroyed components use up no number.
        if (c->destroyed()) continue;
        std::string key = c->className();
        // a second component of the same class gets its own entry
        for (int n = 2; comps.contains(key); ++n) {
            // Rebuilt from the class name on each try, so a third component ends in "#3", not
            // "#2#3".
            key = c->className();
            key += '#';
            key += std::to_string(n);
        }
        ordered_json f = ordered_json::object();
        f["enabled"] = c->enabled;
        JsonFields v(f);
        c->fields(v);
        comps[key] = std::move(f);
    }
    j["components"] = std::move(comps);

    // TextMesh wins if the object has both; with neither, the "text" key is left out.
    if (auto* t = o->get<TextMesh>())
        j["text"] = t->text;
    else if (auto* u = o->get<UIText>())
        j["text"] = u->text;
    if (auto* s = o->get<SpriteRenderer>()) j["color"] = colorJson(s->color);
    return j;
}

ordered_json traceObject(long frame, const std::string& name, SceneObject* o) {
    ordered_json j;
    j["frame"] = frame;
    if (!o) {
        j["name"] = name;
        j["found"] = false;
        return j;
    }
    j["position"] = vecJson(o->position());
    // A quaternion here, where the full dump gives Euler angles.
    quat q = o->rotation();
    j["rotation"] = ordered_json::array({shortFloat(q.x), shortFloat(q.y), shortFloat(q.z), shortFloat(q.w)});
    if (auto* leader = o->get<Controll>()) j["crowd"] = leader->countPet;
    return j;
}

}  // namespace pp::app
