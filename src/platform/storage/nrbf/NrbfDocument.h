#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/storage/nrbf/NrbfObject.h"

// A whole legacy stream: every object by id, and the root. References are checked when it is built:
// each names an existing object and no object reaches itself.
class NrbfDocument {
public:
    // The object with `id`, or nullptr.
    const NrbfObject* Find(int32_t id) const {
        auto it = index.find(id);
        return it == index.end() ? nullptr : &objects[it->second];
    }
    // The object a Reference value names; nullptr for anything else.
    const NrbfObject* Deref(const NrbfValue& v) const {
        return v.kind == NrbfValue::Kind::Reference ? Find(v.ref) : nullptr;
    }
    // The root object.
    const NrbfObject* Root() const { return Find(rootId); }
    // The library names by library id.
    const std::unordered_map<int32_t, std::string>& Libraries() const { return libraries; }
    // Number of objects.
    size_t Size() const { return objects.size(); }

    // Filled by the reader.
    std::vector<NrbfObject> objects;
    std::unordered_map<int32_t, size_t> index;
    std::unordered_map<int32_t, std::string> libraries;
    int32_t rootId = 0;
};
