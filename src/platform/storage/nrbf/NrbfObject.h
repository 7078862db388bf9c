#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/nrbf/NrbfValue.h"

// One object of a legacy stream: a class instance with named members, an array, or a string.
struct NrbfObject {
    enum class Kind : uint8_t { Class, Array, String };

    Kind kind = Kind::Class;
    int32_t id = 0;
    std::string className;                // Class only
    int32_t libraryId = 0;                // Class only; 0 for system classes
    std::vector<std::string> memberNames; // Class only
    std::vector<NrbfValue> values;        // members (Class) or elements (Array)
    std::string text;                     // String only

    // The member named `name`, or nullptr (Class objects only).
    const NrbfValue* Member(std::string_view name) const {
        for (size_t i = 0; i < memberNames.size() && i < values.size(); ++i)
            if (memberNames[i] == name) return &values[i];
        return nullptr;
    }
};
