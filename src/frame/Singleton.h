#pragma once
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

// Single-instance base of managers and screen controllers. Instance(): the cached component if it
// still lives; else an active T found in the loaded screens; else a new object named after the type
// with a T added (logging "HERE?" and the name). The registry belongs to the running game.
template <class T> class Singleton : public Component {
public:
    static T* Instance() {
        Runtime& rt = Runtime::Current();
        Ref<Component>& ref = rt.singletons[typeid(T)];
        if (Component* c = ref.get(); c && !c->object()->IsDestroying()) return static_cast<T*>(c);
        if (T* found = rt.FindComponent<T>()) {
            ref = found;
            return found;
        }
        Log::Info("HERE?" + TypeName<T>());
        Object* obj = rt.CreateObject(TypeName<T>());
        T* made = obj->AddComponent<T>();
        if (!ref) ref = made;
        return static_cast<T*>(ref.get());
    }

protected:
    // Creation step of the run-long managers: a second copy destroys its object and returns false;
    // the instance marks its object to survive screen loads and returns true.
    bool AwakeAsPersistent() {
        if (Instance() != static_cast<T*>(this)) {
            runtime().Destroy(object());
            return false;
        }
        runtime().KeepAcrossScreens(object());
        return true;
    }
};
