/*
 * Registers a screen's back action as an entry on the run's layer stack, keyed by the screen's
 * root object.
 */
#include "frame/IBackable.h"

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/LayerStack.h"

void PushScreenBack(Component& screen, IBackable& back) {
    LayerStack& layers = *screen.runtime().layers;
    Object* root = screen.object();
    LayerOptions options;
    options.sortOrder = LayerStack::kScreenOrder;
    options.onBack = [&layers, key = Ref<Object>(root), owner = Ref<Component>(&screen), action = &back] {
        // The entry is removed before the action runs, so it cannot fire twice.
        layers.PopInPlace(key.get());
        if (!owner) return false;
        action->OnBack();
        return true;
    };
    layers.PushInPlace(root, std::move(options));
}
