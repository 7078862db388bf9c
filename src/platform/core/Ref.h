#pragma once
#include <memory>

// A weak handle to an Object or Component: reads as empty once its target has been destroyed.
// Keep these across frames instead of raw pointers.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->AliveToken();
    }
    template <class U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or nullptr once it has been destroyed.
    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> alive_;
};
