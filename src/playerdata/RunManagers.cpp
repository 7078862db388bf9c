// The design's Instance() access to the run-long plain managers, backed by the running game's
// registry (the start-up registers them; a new run in the same process starts empty).
#include "platform/core/Runtime.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
template <class T> T* RunService() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->Service<T>() : nullptr;
}
} // namespace

PlayerPrefsManager* PlayerPrefsManager::Instance() { return RunService<PlayerPrefsManager>(); }
StageMapManager* StageMapManager::Instance() { return RunService<StageMapManager>(); }
CollectingManager* CollectingManager::Instance() { return RunService<CollectingManager>(); }
