/*
 * Runs the manager's load with all three show flags off, as the manager's own routine.
 */
#include "crosspromotion/CrossPromotionStartup.h"

#include "crosspromotion/NewCrossPromotionManager.h"

namespace NewCrossPromotion {

void CrossPromotionStartup::OnLoadingToStageSelect() {
    manager_.StartRoutine(manager_.InitNewCrossPromotionManager(false, false, false));
}

} // namespace NewCrossPromotion
