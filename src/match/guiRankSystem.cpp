#include "match/guiRankSystem.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "match/Controll.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"

namespace pp {

namespace {

// Slot i of a list set on the board; a short list reads as empty slots.
ObjectRef at(const std::vector<ObjectRef>& list, int i) { return i < int(list.size()) ? list[size_t(i)] : ObjectRef{}; }

Controll* leaderOf(ObjectRef r) {
    SceneObject* o = r.get();
    return o ? o->get<Controll>() : nullptr;
}

// The first n characters of a UTF-8 text (a cut never splits a character).
std::string firstChars(const std::string& s, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (chars == n) return s.substr(0, i);
        ++chars;
    }
    return s;
}

}  // namespace

void guiRankSystem::onStart() {
    colSet = false;
    ensureLists();
}

// The rebuilt lists need a slot per row; a board set up with fewer gets them here.
void guiRankSystem::ensureLists() {
    if (int(unitsTemp.size()) >= kRows && int(unitsScore.size()) >= kRows) return;
    logError("guiRankSystem: board lists shorter than " + std::to_string(kRows) + " rows");
    if (int(unitsTemp.size()) < kRows) unitsTemp.resize(kRows);
    if (int(unitsScore.size()) < kRows) unitsScore.resize(kRows, 0);
}

void guiRankSystem::onUpdate() {
    timer += world().time().deltaTime;
    // The board is filled in the match's first frame, then refreshed once a second; names and
    // colours are written again at the first refresh, by when every crowd has its colour.
    if (!colSet) {
        colSet = true;
        SetColor();
        GetData();
    }
    if (timer > 1) {
        timer = 0;
        if (!colRefreshed) {
            colRefreshed = true;
            SetColor();
        }
        GetData();
    }
}

void guiRankSystem::onFixedStep() {
    if (unitsTemp.empty()) return;
    SceneObject* leader = unitsTemp[0].get();
    SceneObject* c = crown.get();
    if (leader && c) c->setPosition(leader->position());
}

void guiRankSystem::SetColor() {
    for (int i = 0; i < kRows; ++i) {
        Controll* leader = leaderOf(at(units, i));
        SceneObject* row = at(unitsGUI, i).get();
        if (!leader || !row) continue;
        for (const ObjectRef& c : row->children()) {
            SceneObject* part = c.get();
            if (!part) continue;
            if (part->name() == "bgCount") {
                if (auto* sprite = part->get<SpriteRenderer>()) sprite->color = leader->colorPlayer;
            } else if (part->name() == "name") {
                if (auto* text = part->get<TextMesh>()) fitName(*text, leader->names);
            }
        }
    }
}

std::function<float(const std::string&)>& guiRankSystem::measurer() {
    static std::function<float(const std::string&)> m;
    return m;
}

void guiRankSystem::setTextWidth(std::function<float(const std::string&)> widthInEm) {
    measurer() = std::move(widthInEm);
}

// Width in em of a text: the scene's measure, else a plain estimate per character.
float guiRankSystem::widthOf(const std::string& text) {
    if (measurer()) return measurer()(text);
    size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return 0.6f * float(chars);
}

// A name that is too wide for its row shrinks down to the floor size and, if it still does
// not fit, is cut at a character and ends in an ellipsis.
void guiRankSystem::fitName(TextMesh& label, const std::string& name) {
    if (nameSize <= 0) nameSize = label.characterSize;
    label.characterSize = nameSize;
    label.text = name;
    if (nameWidth <= 0) {  // no room set on the board: the old cut to 11 characters
        label.text = firstChars(name, 11);
        return;
    }
    const float em = 2;  // one drawn em is twice the character size
    float w = widthOf(name);
    if (w * em * nameSize <= nameWidth) return;
    float floor = std::min(nameSize, nameMinSize > 0 ? nameMinSize : nameSize);
    label.characterSize = std::max(floor, nameWidth / (w * em));
    if (w * em * label.characterSize <= nameWidth) return;
    // The longest cut that fits with its ellipsis, found by halving: a name of any length takes
    // a few measures (wider cuts are never narrower). Nothing at all always "fits".
    const std::string ellipsis = "\u2026";
    auto cutAt = [&](size_t n) {
        std::string cut = firstChars(name, n);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        return cut + ellipsis;
    };
    auto fits = [&](size_t n) { return widthOf(cutAt(n)) * em * label.characterSize <= nameWidth; };
    size_t chars = 0;
    for (unsigned char c : name) chars += (c & 0xC0) != 0x80;
    size_t lo = 0, hi = chars > 0 ? chars - 1 : 0;  // lo fits (or is 0); the answer lies in [lo, hi]
    while (lo < hi) {
        size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    label.text = cutAt(lo);
}

void guiRankSystem::GetData() {
    ensureLists();
    for (int i = 0; i < kRows; ++i) {
        unitsScore[size_t(i)] = 0;
        ObjectRef unit = at(units, i);
        if (unit.exists()) {
            if (Controll* leader = leaderOf(unit)) unitsScore[size_t(i)] = leader->countPet;
        } else if (ObjectRef row = at(unitsGUI, i); row.exists()) {
            world().destroy(row);
        }
    }

    pickNext(0);
    for (int p = 1; p <= kRows; ++p) {
        SceneObject* row = at(unitsGUI, tempUnit).get();
        if (!row) return;  // the remaining rows keep their places until the next refresh
        row->setLocalPosition(vec3(0, -0.5f * float(p - 1), 0));
        if (ObjectRef count = row->findChild("count"); count.exists())
            if (auto* text = count->get<TextMesh>()) text->text = std::to_string(tempScore);
        if (p < kRows) pickNext(p);
    }
}

// Picks the leader for place + 1: the largest count among leaders not placed yet, the earlier
// one in the list on a tie. Gone leaders are all the same "none" and count 0.
void guiRankSystem::pickNext(int place) {
    tempScore = -1;
    for (int j = 0; j < kRows; ++j) {
        if (unitsScore[size_t(j)] <= tempScore) continue;
        SceneObject* candidate = at(units, j).get();
        bool placed = false;
        for (int k = 0; k < place && !placed; ++k) placed = unitsTemp[size_t(k)].get() == candidate;
        if (placed) continue;
        tempScore = unitsScore[size_t(j)];
        unitsTemp[size_t(place)] = at(units, j);
        tempUnit = j;
    }
}

}  // namespace pp
