#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/TypeName.h"

// Asking a run for a service nobody installed: a wiring fault of the host or the game's boot.
class MissingService : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The services of one run, one narrow interface each (sound, texts, notifications, the cloud, …),
// installed in one place by the host and the game's boot. Asking for a missing one throws, so a
// forgotten install fails loudly in tests instead of falling back to something that only looks right.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    // Owned services go in the reverse order of their installation.
    ~ServiceRegistry() {
        while (!owned_.empty())
            owned_.pop_back();
    }

    // Installs `service` as the run's T; the caller keeps it alive until it withdraws it.
    template <class T> void Provide(T& service) { entries_[typeid(T)] = &service; }
    // Installs a service the registry owns for the rest of the run, and returns it.
    template <class T, class Impl> Impl& Provide(std::unique_ptr<Impl> service) {
        Impl& ref = *service;
        entries_[typeid(T)] = static_cast<T*>(service.get());
        owned_.push_back(std::shared_ptr<void>(std::move(service)));
        return ref;
    }
    // Removes the run's T (no effect when none is installed; an owned one lives on until the run ends).
    template <class T> void Withdraw() { entries_.erase(typeid(T)); }

    // The run's T; throws MissingService naming T when none is installed.
    template <class T> T& Get() const {
        if (T* s = Find<T>()) return *s;
        throw MissingService("no " + TypeName<T>() + " service is installed in this run");
    }
    // The run's T, or nullptr when none is installed (for services a run may lack on purpose).
    template <class T> T* Find() const {
        auto it = entries_.find(typeid(T));
        return it == entries_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> entries_;
    std::vector<std::shared_ptr<void>> owned_;
};
