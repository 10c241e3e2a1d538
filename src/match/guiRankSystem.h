#pragma once
// The rank board: up to ten leaders' rows stacked by pet count, refreshed about once a second,
// and a crown over the leader with the most pets. Rows sit at local height -0.5 * (place - 1),
// which the result panel reads back as the hero's place.
#include <functional>
#include <string>
#include <vector>

#include "scene/World.h"

namespace pp {

class TextMesh;

class guiRankSystem : public ComponentOf<guiRankSystem> {
public:
    static constexpr const char* kName = "guiRankSystem";
    void fields(FieldVisitor& v) override {
        v("crown", crown)("unitsGUI", unitsGUI)("units", units)("unitsTemp", unitsTemp)("unitsScore", unitsScore)(
            "tempScore", tempScore)("tempUnit", tempUnit)("timer", timer)("colSet", colSet)("nameWidth", nameWidth)(
            "nameMinSize", nameMinSize);
    }

    static constexpr int kRows = 10;

    ObjectRef crown;                   // follows the leading leader
    std::vector<ObjectRef> unitsGUI;   // row of units[i]: children "bgCount", "name", "count"
    std::vector<ObjectRef> units;      // the leaders; list order breaks ties
    std::vector<ObjectRef> unitsTemp;  // unitsTemp[p]: the leader in place p + 1
    std::vector<int> unitsScore;       // pet count of units[i]; 0 for a gone leader
    int tempScore = 0;                 // best count of the running search
    int tempUnit = 0;                  // list index of the leader just picked
    float timer = 0;                   // since the last refresh
    bool colSet = false;               // names and colours written
    float nameWidth = 0;               // room for a row's name, in the row's units; 0 cuts at 11 letters
    float nameMinSize = 0;             // the smallest character size a long name shrinks to

    // How wide a text is drawn, in em; the scene sets the game's text measure.
    static void setTextWidth(std::function<float(const std::string&)> widthInEm);

    void onStart() override;
    void onUpdate() override;
    void onFixedStep() override;

    void SetColor();
    void GetData();

private:
    void ensureLists();
    void pickNext(int place);
    void fitName(TextMesh& label, const std::string& name);
    static float widthOf(const std::string& text);
    static std::function<float(const std::string&)>& measurer();
    float nameSize = 0;         // the name labels' own character size
    bool colRefreshed = false;  // written again at the first timed refresh (late crowd colours)
};

}  // namespace pp
