#pragma once
#include <string>

#include "platform/core/Component.h"

// A text on a coloured square (placeholder until the letter blocks land).
class TextBlock : public Component {
public:
    std::string myText;
};
