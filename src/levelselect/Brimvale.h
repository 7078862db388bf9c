#pragma once
#include <string>
#include <vector>

#include "levelselect/Cloud.h"
#include "levelselect/LevelButton.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class Text;

// The tower of one stage: the sky, the backdrop, the scrolling column of level buttons with their
// labels, and the clouds. Built from the stage's template, set up by InitBrimvale.
class Brimvale : public Component {
public:
    std::vector<Ref<Cloud>> clouds;
    std::string levelButtonTemplate = "LevelButton";
    Ref<Image> gradinetBg;
    Ref<Object> levelScrollContent;
    Ref<Object> bgImgTrs;
    std::string levelLabelTemplate = "LevelLabel";
    Ref<Object> levelTextRoot;
    Ref<Object> btnRoot;
    Ref<Object> levelButtonRoot;

    // The tower's column: one floor piece per this many levels, stacked on the ground piece,
    // with the stage's building on top.
    Ref<Object> towerRoot;
    int levelsPerFloor = 10;
    float floorWidth = 360;
    float floorHeight = 1000;
    float groundHeight = 300;
    float crownWidth = 600;
    float crownHeight = 732;
    std::string floorSprite = "art/level/tower_floor.svg";
    std::string crownSprite;

    // Where the content rests for the challenging level of a later stage, and the furthest it
    // scrolls on the short and on the tall towers (stage index 10 and on).
    static constexpr float kLevelPitch = 100;
    static constexpr float kFirstLevelY = 55;
    static constexpr float kShortTowerEnd = -3200;
    static constexpr float kTallTowerEnd = -9200;
    static constexpr int kTallTowerFrom = 10;
    static constexpr float kSafeAreaBottom = 62;
    // The tallest the scroll view gets, in canvas units (a 9:19.5 phone at the narrow blend).
    static constexpr float kTallestView = 1500;

    // Sizes the artwork, attaches safe-area handling, builds buttons and clouds.
    void InitBrimvale();
    // Builds the buttons and labels of the current stage and scrolls to the current level.
    void InitLevelButtons();
    // Starts the clouds, each a little later than the one before.
    void InitClouds();

    // The content's scroll position for the current level of the current stage.
    static float ScrollFor(int stageIdx, int levelIdx);
    // The name of a level's button object ("LevelButton1" for level index 0).
    static std::string ButtonName(int levelIdx);
    // The buttons made by the last InitLevelButtons, bottom first.
    const std::vector<Ref<LevelButton>>& levelButtons() const { return buttons_; }
    const std::vector<Ref<Text>>& levelLabels() const { return labels_; }

private:
    // Grows the column and the content to hold `levelCount` levels.
    void BuildTower(int levelCount);
    std::vector<Ref<LevelButton>> buttons_;
    std::vector<Ref<Text>> labels_;
};
