/*
 * Keeps a list of layers, sorted bottom first, that decides what covers the screen and who hears
 * the back key. Overlay pushes and pops are queued in pending_ and carried out by EndOfFrame in
 * the order asked for, while in-place ones change layers_ at once. Both kinds draw numbers from
 * one counter, so entries of equal sort order rank by when they were filed. A root may die while
 * still listed, so the readers skip dead ones and Prune drops them.
 */
#include "platform/ui/LayerStack.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {
constexpr const char* kDimName = "LayerDimming";
} // namespace

void LayerStack::Push(Object* root, LayerOptions options) {
    if (root) pending_.push_back({root, std::move(options)});
}

void LayerStack::Pop(Object* root) {
    if (root) pending_.push_back({root, std::nullopt});
}

void LayerStack::PushInPlace(Object* root, LayerOptions options) {
    if (root && !root->IsDestroying()) Insert({root, std::move(options), ++pushes_, true});
}

void LayerStack::PopInPlace(Object* root) {
    for (size_t i = layers_.size(); i-- > 0;)
        if (layers_[i].inPlace && layers_[i].root.get() == root) {
            layers_.erase(layers_.begin() + std::ptrdiff_t(i));
            return;
        }
}

void LayerStack::Insert(Entry entry) {
    // upper_bound lands after equals: with orders 0, 100, 100 in the list, a new 100 goes in at
    // index 3 and a new 0 at index 1.
    auto above = std::upper_bound(layers_.begin(), layers_.end(), entry, [](const Entry& a, const Entry& b) {
        return a.options.sortOrder != b.options.sortOrder ? a.options.sortOrder < b.options.sortOrder
                                                          : a.pushed < b.pushed;
    });
    layers_.insert(above, std::move(entry));
}

void LayerStack::EraseOverlay(Object* root) {
    std::erase_if(layers_, [&](const Entry& e) { return !e.inPlace && e.root.get() == root; });
}

void LayerStack::Prune() {
    std::erase_if(layers_, [](const Entry& e) { return !e.root || e.root->IsDestroying(); });
}

std::vector<Object*> LayerStack::Layers() const {
    std::vector<Object*> out;
    for (const Entry& e : layers_)
        if (Object* o = e.root.get(); o && !o->IsDestroying()) out.push_back(o);
    return out;
}

Object* LayerStack::Top() const {
    auto all = Layers();
    return all.empty() ? nullptr : all.back();
}

Object* LayerStack::TopOverlay() const {
    for (size_t i = layers_.size(); i-- > 0;) {
        const Entry& e = layers_[i];
        // kScreenOrder is the lowest int, so everything further down the sorted list has that
        // order too and the search can stop.
        if (e.options.sortOrder == kScreenOrder) return nullptr;
        if (Object* o = e.root.get(); o && !o->IsDestroying()) return o;
    }
    return nullptr;
}

void LayerStack::Apply(Object* root, LayerOptions options) {
    auto* canvas = root->GetComponent<Canvas>();
    if (!canvas) canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = options.sortOrder;
    // Among equal orders the later root draws later: the new overlay goes last.
    root->SetAsLastSibling();
    Object* dim = root->Find(kDimName);
    if (options.dim) {
        if (!dim) {
            dim = runtime_.CreateObject(kDimName, root);
            dim->rect().Stretch();
            dim->AddComponent<Image>();
        }
        dim->SetAsFirstSibling();
        dim->GetComponent<Image>()->color = *options.dim;
        dim->SetActive(true);
    } else if (dim) {
        dim->SetActive(false);
    }
    // A root has at most one overlay entry: dropping the old one first turns a repeated push into
    // a move.
    EraseOverlay(root);
    Insert({root, std::move(options), ++pushes_});
    // Activated last, so that callbacks run by it already find the entry on the stack.
    root->SetActive(true);
}

void LayerStack::EndOfFrame() {
    Prune();
    // Changes made while applying (an OnEnable that pushes) wait for the next frame.
    auto changes = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied before callbacks can queue
    // into it.
    pending_.clear();
    for (Change& c : changes) {
        Object* root = c.root.get();
        if (!root || root->IsDestroying()) continue;
        if (c.push) {
            Apply(root, std::move(*c.push));
        } else {
            EraseOverlay(root);
            root->SetActive(false);
        }
    }
}

bool LayerStack::HandleBack() {
    Prune();
    // A handler may push or pop (in place at once): the walk goes down the stack as it was.
    const std::vector<Entry> walk = layers_;
    for (size_t i = walk.size(); i-- > 0;) {
        const Entry& e = walk[i];
        Object* root = e.root.get();
        if (!root || root->IsDestroying()) continue;
        if (!e.options.onBack) {
            if (e.inPlace)
                PopInPlace(root);
            else
                Pop(root);
            return true;
        }
        // The copy in walk keeps the handler's std::function alive while it runs, even when it
        // pops its own entry.
        if (e.options.onBack()) return true;
    }
    return false;
}
