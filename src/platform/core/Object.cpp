/*
 * Keeps the object tree and turns changes in it into component callbacks. An object owns its
 * components and children; one without a parent is owned by the runtime's root list, so
 * reparenting moves ownership from one list to another. SetActive and SetParent compare
 * activeInHierarchy before and after the change, and PropagateActive walks the subtree only if it
 * flipped.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Runtime.h"

Object::Object(Runtime* rt, std::string n) : name(std::move(n)), runtime_(rt) {}

Object::~Object() {
    // Children first, then our own components; the runtime has already taken them off its lists.
    children_.clear();
    components_.clear();
}

Object* Object::Create(std::string name, Object* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Under an inactive parent both was and now are false, so the flag changes but no handler
    // runs.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    ++runtime_->activityChanges_;
    bool now = activeInHierarchy();
    if (was != now && !destroying_) PropagateActive(now);
}

void Object::PropagateActive(bool nowActive) {
    // Copy: a handler may add components or children while we walk.
    std::vector<Component*> comps;
    for (auto& c : components_)
        comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroying_) continue;
        if (nowActive) {
            runtime_->Wake(c);
        } else {
            // A component that never got OnEnable gets no OnDisable, but its routines are stopped
            // all the same.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            runtime_->StopRoutinesOf(c);
        }
    }
    std::vector<Object*> kids;
    for (auto& ch : children_)
        kids.push_back(ch.get());
    // A child that is switched off itself stays inactive either way, so its whole branch is
    // skipped.
    for (Object* ch : kids)
        if (ch->activeSelf_ && !ch->destroying_) ch->PropagateActive(nowActive);
}

void Object::SetParent(Object* newParent) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    bool was = activeInHierarchy();
    std::unique_ptr<Object> self;
    auto& from = parent_ ? parent_->children_ : runtime_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is held here between the two lists; erasing the slot while it still owned the
    // object would destroy it.
    self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    ++runtime_->activityChanges_;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        persistent_ = false;
    } else {
        screenId_ = runtime_->screenId_;
        runtime_->roots_.push_back(std::move(self));
    }
    bool now = activeInHierarchy();
    if (was != now && !destroying_) PropagateActive(now);
}

int Object::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : runtime_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : runtime_->roots_;
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    // The index is the place after the removal below: moving A to 1 in [A, B, C] gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

// The clamp brings this large index down to the last place.
void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes one name per step, so "a/b" finds child a and then its child b; an empty path gives this
// object. The first live match is kept, with no return to a later sibling of the same name.
Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name == part && !ch->destroying_) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

// Depth first: a match deep under an earlier child wins over a later direct child.
Object* Object::FindDeep(std::string_view childName) const {
    for (auto& ch : children_) {
        if (ch->destroying_) continue;
        if (ch->name == childName) return ch.get();
        if (auto* f = ch->FindDeep(childName)) return f;
    }
    return nullptr;
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before Register, because the component reaches its runtime and rectangle through
    // object_.
    raw->object_ = this;
    components_.push_back(std::move(c));
    runtime_->Register(raw);
}
