#pragma once
#include <functional>
#include <map>
#include <string>

class Object;
class Runtime;

// Templates (prefabs): builder functions registered by name. A builder makes an object tree under
// `parent` and returns its root; the components of the tree wake up (Awake, OnEnable) only after
// the builder returns, so builders can set every field first.
class Resources {
public:
    using Builder = std::function<Object*(Object* parent)>;

    explicit Resources(Runtime& rt) : runtime_(rt) {}
    // Registers (or replaces) the template `name`.
    void Register(const std::string& name, Builder builder);
    // True when a template of that name exists.
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    // Builds the template under `parent`; nullptr (and a log line) for an unknown name.
    Object* Instantiate(const std::string& name, Object* parent = nullptr);

private:
    Runtime& runtime_;
    std::map<std::string, Builder> builders_;
};
