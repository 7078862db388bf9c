/*
 * Keeps named builder functions and runs each inside a build bracket; brackets nest, so components
 * wake only when the outermost one closes.
 */
#include "platform/core/Resources.h"

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

void Resources::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

Object* Resources::Instantiate(const std::string& name, Object* parent) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("no template named " + name);
        return nullptr;
    }
    runtime_.BeginBuild();
    Object* root = it->second(parent);
    runtime_.EndBuild();
    return root;
}
