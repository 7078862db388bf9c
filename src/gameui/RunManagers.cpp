// Instance() of the run-long plain managers: the running game's services, installed by the game's
// boot (a new run in the same process starts without them). Asking before they exist is a wiring
// fault and throws.
#include "platform/core/Runtime.h"
#include "playerdata/records/PlayerPrefsManager.h"

PlayerPrefsManager* PlayerPrefsManager::Instance() {
    return &Runtime::Current().services.Get<PlayerPrefsManager>();
}
