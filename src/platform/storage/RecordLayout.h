#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class SaveFacility;

// The stored members of a record type, in declaration order; given to the save facility once per type.
template <class T> class RecordLayout {
public:
    struct Field {
        std::string name;
        std::function<nlohmann::ordered_json(const T&, const SaveFacility&)> encode;
        std::function<bool(const nlohmann::ordered_json&, T&, const SaveFacility&)> decode;
    };

    // Adds the next member, stored under `name`.
    template <class M> RecordLayout& Member(std::string name, M T::*field);

    // The members in the order they were added.
    const std::vector<Field>& Fields() const { return fields; }

private:
    std::vector<Field> fields;
};
