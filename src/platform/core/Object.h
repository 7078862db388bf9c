#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

class Runtime;

// A named node of the scene: an active flag, a parent, ordered children (sibling index = draw
// order), a rectangle transform and components. Create objects through Object::Create or
// Runtime::CreateObject; destroy them with Runtime::Destroy (the subtree goes at the end of the frame).
class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Creates an object under `parent` (a root of the current screen when nullptr) in the current runtime.
    static Object* Create(std::string name, Object* parent = nullptr);

    std::string name;

    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }

    // The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its parents are active.
    bool activeInHierarchy() const;
    // Switches the object on or off; components of the affected subtree get OnEnable / OnDisable,
    // and routines of a subtree that goes inactive are stopped.
    void SetActive(bool on);
    // True from Destroy until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    Object* parent() const { return parent_; }
    // Moves the object under a new parent (nullptr: a root), as the last child. Layout values stay.
    void SetParent(Object* newParent);
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* GetChild(int index) const { return children_.at(index).get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a path of names separated by '/' ("Panel/Title"), active or not.
    Object* Find(std::string_view path) const;
    // Finds a descendant with this name at any depth (depth first), active or not.
    Object* FindDeep(std::string_view childName) const;
    // The path of names from the root ("Canvas/Panel/Title").
    std::string Path() const;

    // Adds a component; its Awake and OnEnable run now when the object is active (or when a
    // template being built finishes). Arguments go to the component's constructor.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first component of type T on this object, or nullptr.
    template <class T> T* GetComponent() const {
        for (auto& c : components_) {
            // A class nothing derives from is found by its type alone, cheaper than a failing cast.
            if constexpr (std::is_final_v<T>) {
                const Component* raw = c.get();
                if (typeid(*raw) == typeid(T) && !c->destroying_) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) {
                return t;
            }
        }
        return nullptr;
    }
    // The first T on this object or its descendants (depth first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Every T on this object and its descendants (depth first).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        for (auto& ch : children_)
            ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    // The first T on this object or its parents.
    template <class T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Runtime& runtime() const { return *runtime_; }
    // Token behind Ref<T>.
    std::weak_ptr<void> AliveToken() const { return alive_; }

private:
    friend class Runtime;
    friend class Component;
    Object(Runtime* rt, std::string n);
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);

    Runtime* runtime_;
    RectTransform rect_{this};
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    int screenId_ = 0;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
