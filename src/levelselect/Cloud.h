#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

// A cloud drifting across the sky, pass after pass.
class Cloud : public Component {
public:
    float moveTime = 9;
    float delayTime = 0;
    bool toRight = false;
    Vec2 endPos{};
    Vec2 startPos{};

    // Takes the cloud's place now as the start of its path; the path leaves the screen on the far side.
    void InitCloud(float moveTime, float delayTime);
    // (Re)starts the endless passes from the start.
    void StartCloud();
    // Stops the passes where the cloud is.
    void ReleaseCloud();

private:
    Routine Move();
    RoutineHandle move_;
};
