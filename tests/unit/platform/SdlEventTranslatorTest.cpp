// SDL's events as the game's input: one pointer from the mouse or the first finger, touches never
// twice, positions in output pixels with y up, and the back and F keys once per press.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/desktop/SdlEventTranslator.h"
#include "platform/input/Input.h"

namespace {
// SDL_Event is a union, so the position has to go into the member that matches the type: motion
// for a move, button for a press or release. The button argument is ignored for a move.
SDL_Event Mouse(Uint32 type, Sint32 x, Sint32 y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = button;
    }
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, with y down, unlike the
// mouse's window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
// Builds key presses only. The keycode and the scancode are set apart from each other, so a key
// known by its scancode alone can be tested with SDLK_UNKNOWN as its keycode.
SDL_Event Key(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym, e.key.keysym.scancode = code, e.key.repeat = repeat;
    return e;
}
SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}
} // namespace

TEST(SdlEventTranslator, OnePointerInOutputPixelsAndKeysOncePerPress) {
    // A 100 x 200 point window drawn at 200 x 400 pixels.
    const struct {
        const char* name;
        SDL_Event event;
        std::vector<PointerSample> samples; // what the event adds
        // The key and quit flags expected from this step alone; a row that leaves them out expects
        // none of them.
        bool back = false, f = false, quit = false;
    } steps[] = {
        {"a left press, scaled and y up",
         Mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
         {{{20, 360}, PointerAction::Press}}},
        {"a move", Mouse(SDL_MOUSEMOTION, 50, 0), {{{100, 400}, PointerAction::Move}}},
        {"a right button is no pointer", Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), {}},
        {"a left release", Mouse(SDL_MOUSEBUTTONUP, 50, 100), {{{100, 200}, PointerAction::Release}}},
        {"a touch's mouse copy is left out",
         Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         {}},
        {"a finger goes down", Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), {{{100, 300}, PointerAction::Press}}},
        {"a second finger is ignored", Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), {}},
        {"so are its moves", Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), {}},
        {"the first finger moves", Finger(SDL_FINGERMOTION, 7, 0, 1), {{{0, 0}, PointerAction::Move}}},
        {"and comes up", Finger(SDL_FINGERUP, 7, 0, 1), {{{0, 0}, PointerAction::Release}}},
        {"then the next finger is the pointer",
         Finger(SDL_FINGERDOWN, 8, 1, 0),
         {{{200, 400}, PointerAction::Press}}},
        {"Escape is back", Key(SDLK_ESCAPE), {}, true},
        {"so is the phone's back key", Key(SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK), {}, true},
        {"a held key's repeats are not presses", Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1), {}},
        {"F", Key(SDLK_f), {}, false, true},
        {"closing the window quits", Quit(), {}, false, false, true},
    };
    // One translator serves all the steps, so their order matters. Finger 7 is still down when
    // finger 8 arrives, which is why 8 is ignored; once 7 is up, a new press of 8 becomes the
    // pointer. Moving or removing a row can change what later rows should expect.
    SdlEventTranslator events;
    // Output is twice the window size and y is turned over. The press at (10, 20) becomes x = 20
    // and y = 400 - 40 = 360; the finger at (0.5, 0.25) becomes x = 100 and y = 400 - 100 = 300.
    events.SetView(100, 200, {200, 400});
    Input input;
    for (const auto& s : steps) {
        // Starts each step with no samples and no key flags left from the one before, so the
        // checks below see what this event alone added.
        input.BeginFrame();
        const bool quit = events.Translate(s.event, input);
        EXPECT_EQ(quit, s.quit) << s.name;
        EXPECT_EQ(input.backKeyDown, s.back) << s.name;
        EXPECT_EQ(input.fKeyDown, s.f) << s.name;
        EXPECT_EQ(input.pointerSamples.size(), s.samples.size()) << s.name;
        // A wrong count has been reported above without ending the test, so the loop stops at the
        // shorter list and does not read past either end.
        for (size_t i = 0; i < std::min(s.samples.size(), input.pointerSamples.size()); ++i) {
            EXPECT_EQ(input.pointerSamples[i].position, s.samples[i].position) << s.name;
            EXPECT_EQ(input.pointerSamples[i].action, s.samples[i].action) << s.name;
        }
    }
}

// The wheel and a touchpad's swipe as the desktop reports them: its natural-scrolling setting
// stays in force (a flipped report keeps its sign), a touchpad's fractions come through whole and
// mark the frame as smooth, and a touch's copy adds nothing.
TEST(SdlEventTranslator, WheelScrollingAsTheDesktopReportsIt) {
    // Builds one wheel report. The direction and the source device can be set, for the flipped
    // report and for the copy that SDL makes of a touch.
    auto wheel = [](float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The whole-number fields cut towards zero, so -0.25 becomes 0 here and a fraction
        // survives only in the precise fields below.
        e.wheel.x = Sint32(x), e.wheel.y = Sint32(y), e.wheel.direction = direction, e.wheel.which = which;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        // These fields exist from SDL 2.0.18 on. The case with fractions sits behind the same
        // condition, since older headers have nowhere to put them.
        e.wheel.preciseX = x, e.wheel.preciseY = y;
#endif
        return e;
    };
    const struct {
        const char* name;
        std::vector<SDL_Event> events; // in one frame
        // The sum over the frame's events: the touchpad's reports (0, -0.25) and (0.5, -0.5) give
        // (0.5, -0.75). These numbers are exact in binary, so comparing with == is sound.
        Vec2 scroll;
        bool smooth;
    } cases[] = {
        {"a notch down", {wheel(0, -1)}, {0, -1}, false},
        {"two notches up", {wheel(0, 1), wheel(0, 1)}, {0, 2}, false},
        {"a tilt to the right", {wheel(1, 0)}, {1, 0}, false},
        {"natural scrolling: as reported", {wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED)}, {0, 1}, false},
#if SDL_VERSION_ATLEAST(2, 0, 18)
        {"a touchpad's fractions", {wheel(0, -0.25f), wheel(0.5f, -0.5f)}, {0.5f, -0.75f}, true},
#endif
        {"a touch's copy", {wheel(0, -1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        // A new translator and Input for each case, so no scrolling or smooth mark carries over
        // from the case before.
        SdlEventTranslator events;
        events.SetView(100, 200, {200, 400});
        Input input;
        input.BeginFrame();
        for (const SDL_Event& e : c.events)
            EXPECT_FALSE(events.Translate(e, input)) << c.name;
        EXPECT_EQ(input.scroll, c.scroll) << c.name;
        EXPECT_EQ(input.scrollSmooth, c.smooth) << c.name;
        EXPECT_TRUE(input.pointerSamples.empty()) << c.name << ": scrolling moves no pointer";
        // A second frame with no events must read as zero, or a single notch would go on
        // scrolling.
        input.BeginFrame();
        EXPECT_EQ(input.scroll, (Vec2{0, 0})) << c.name << ": a frame's scrolling is its own";
    }
}
