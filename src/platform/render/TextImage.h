#pragma once

struct Texture;

// A rendered block of text: its texture and the size it needs.
struct TextImage {
    Texture* texture = nullptr;
    int width = 0, height = 0;
};
