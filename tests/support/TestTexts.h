#pragma once
#include <map>
#include <string>

#include "platform/services/Texts.h"

// Interface texts from a small table; a key the table lacks comes back as itself.
struct TestTexts : Texts {
    std::map<std::string, std::string> texts;
    std::string language;
    void SetLanguage(const std::string& code) override { language = code; }
    std::string Get(const std::string& key) override {
        auto it = texts.find(key);
        return it == texts.end() ? key : it->second;
    }
};
