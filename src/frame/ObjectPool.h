#pragma once
#include <stack>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

// A pool of switched-off copies of a template that grows on demand. `oriObject` is the template's
// name in Resources; each copy is named `objName` followed by its number in its allocation batch.
template <class T> class ObjectPool {
public:
    std::stack<Ref<T>> objectPool;
    int overAllocateCount = 0;
    std::string oriObject;
    Ref<Object> parent;
    std::string objName;

    // Stores the arguments and allocates `count` copies.
    ObjectPool(std::string ori, std::string name, Object* parentObj, int count, int overAllocate)
        : overAllocateCount(overAllocate), oriObject(std::move(ori)), parent(parentObj),
          objName(std::move(name)) {
        Allocate(count);
    }

    // Makes `alloCount` copies (numbered from 0 again) under the parent, switches them off and pushes
    // them; nothing once the parent is gone.
    void Allocate(int alloCount) {
        Object* under = parent.get();
        if (!under) return;
        Resources& resources = under->runtime().resources;
        for (int i = 0; i < alloCount; ++i) {
            Object* o = resources.Instantiate(oriObject, under);
            if (!o) return;
            o->name = objName + std::to_string(i);
            o->SetActive(false);
            objectPool.push(Ref<T>(o->GetComponent<T>()));
        }
    }

    // A copy from the pool, switched on or off as asked; grows by `overAllocateCount` when empty.
    // Copies destroyed meanwhile are skipped. Returns nullptr only when nothing can be made.
    T* Pop(bool setActive) {
        for (;;) {
            if (objectPool.empty()) {
                if (overAllocateCount <= 0) return nullptr;
                Allocate(overAllocateCount);
                if (objectPool.empty()) return nullptr;
            }
            T* t = objectPool.top().get();
            objectPool.pop();
            if (!t) continue;
            t->object()->SetActive(setActive);
            return t;
        }
    }

    // Switches the object off and returns it to the pool.
    void Push(T* obj) {
        if (!obj) return;
        obj->object()->SetActive(false);
        objectPool.push(Ref<T>(obj));
    }
};
