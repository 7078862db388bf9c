#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/TextRenderer.h"

class Object;
class Image;
class Text;
class Button;
class Canvas;

// Small builders for screen templates, so layouts read as data: where, how big, which colour.
namespace UiBuild {
// A root canvas object with a scaler (reference 720 × 1280) at a sorting order.
Object* CanvasRoot(const std::string& name, int sortingOrder = 0);
// A child image of a fixed size at an anchor (centre by default).
Image* ImageAt(Object* parent, const std::string& name, const std::string& sprite, Color color, Vec2 size,
               Vec2 position = {}, Vec2 anchor = {0.5f, 0.5f});
// A child image stretched over its parent.
Image* FullImage(Object* parent, const std::string& name, Color color, const std::string& sprite = "");
// A child text of a fixed size.
Text* TextAt(Object* parent, const std::string& name, const std::string& text, float fontSize, Color color,
             Vec2 size, Vec2 position = {}, TextAnchor align = TextAnchor::MiddleCenter);
// A rounded button with a centred "Title" text; `onClick` runs on click.
Button* RoundButton(Object* parent, const std::string& name, const std::string& label, Color fill,
                    Color textColor, Vec2 size, Vec2 position, std::function<void()> onClick,
                    float fontSize = 40);
// A rounded button with a white icon ("art/" + `icon`) and a soft shadow; the screen tints it.
Image* IconButton(Object* parent, const std::string& name, const char* icon, Vec2 size, Vec2 pos,
                  std::function<void()> onClick);
// Lays out the root canvas above `o` for the screen as it is now: a screen's start may just have
// set its scaler, before the frame's layout pass.
void FitCanvasToScreen(Object* o);
// Colour from "RRGGBB" or "RRGGBBAA" (fully opaque when the alpha is left out).
Color Hex(const char* rrggbb);
} // namespace UiBuild
