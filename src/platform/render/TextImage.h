#pragma once

struct Texture;

// A rendered block of text: its texture and its size, of which the rows `marginTop` above and
// `marginBottom` below the lines' box only hold ink that reaches out of it.
struct TextImage {
    Texture* texture = nullptr;
    int width = 0, height = 0;
    int marginTop = 0, marginBottom = 0;
    // The height of the lines' box, which the text is placed by.
    int boxHeight() const { return height - marginTop - marginBottom; }
};
