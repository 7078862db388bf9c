#pragma once
#include <string>

#include "blocks/TextBlock.h"
#include "frame/Pos2.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Animator;
class ParticleSystem;
class Shadow;
class SolvingArea;

// One letter block of the grid: a square with a soft shadow and one letter. It knows its home and
// grid position, shows the look of each state (at home, pressed into a trace, shaking after a wrong
// word, found and flown into its answer cell), takes the pointer on its touch area and offers
// itself to the grid. Made by the grid's pool; one block serves many levels.
class ExampleBlock : public TextBlock {
public:
    // Authored with the template.
    Ref<Shadow> shadow;
    Ref<Object> rayTouch;     // the touch area; its scale sets how much of the block catches the pointer
    Ref<Object> particle;     // shown once the block has landed in its answer cell
    Ref<Animator> ani;        // plays "Shake" (ends with the event "OnWrongEffectEnd") and "ScaleUpAndDown"
    float letterSize = 0.55f; // the letter's font size as a share of the block's width

    // Run time.
    Ref<SolvingArea> solvingArea;
    Vec2 oriPos; // home position in the grid; also the identity of the block's scale tweens
    Pos2 myPos;  // grid position, x = column, y = row
    bool isUsed = false;
    bool isDone = false;
    bool isShaking = false;
    float smallScaler = 1;      // the answer list's scale
    Ref<RectTransform> rectTrs; // the block's own rectangle

    void Awake() override;

    // Lays the block out for a level: the letter, `width` units square, at grid position `pos` and home
    // (`oriPos_x`, `oriPos_y`) in `parent`'s space; it grows from nothing to full size in 0.2 s.
    void InitExampleBlock(const std::string& word, float width, Pos2 pos, float oriPos_x, float oriPos_y,
                          SolvingArea* parent, float scaler);
    // Tweens the scale to `endScale` over `time` seconds, finishing at once the block's running one.
    void SetScale(float endScale, float time);
    // Pressed into a trace: the theme's card colour, white letter, no shadow, a little smaller.
    void PressBlockEffect();
    // The trace ended: found (answer-cell size, white again) or shaking (a wrong word).
    void UnPressBlockEffect(bool isAnswer);
    // The end of the shake: back to the home look.
    void OnWrongEffectEnd();
    // Flies to a world position in 0.45 s, drawn above the other blocks; sparkles on landing.
    void MoveToAnswerCell(float endPos_x, float endPos_y);
    // Back home for the level's restart, growing from nothing.
    void ResetExampleBlock();
    // Home look at once, before going back to the pool.
    void ReleaseExampleBlock();
    // Scales the touch area to (`scaler`, `scaler`).
    void SetRayTouchArea(float scaler);
    // The pointer went down on the touch area.
    void OnPressedBlock();
    // The pointer entered the touch area.
    void OnEnterBlock();
    // Plays "ScaleUpAndDown" (the collection effect's nod to the word's blocks).
    void OnScaleUpAndDown();

    bool OnPointerDown(PointerEvent&) override;
    bool OnPointerEnter(PointerEvent&) override;

private:
    void HomeColours(float time);
    // Whether the touch area takes the pointer at all: a found block takes none, flying or landed.
    void CatchPointer(bool on);
    void StopMoving();
};
