#include "crosspromotion/CrossPromotionStartup.h"

#include "crosspromotion/NewCrossPromotionManager.h"

namespace NewCrossPromotion {

void CrossPromotionStartup::OnLoadingToStageSelect() {
    NewCrossPromotionManager* m = NewCrossPromotionManager::Instance();
    m->StartRoutine(m->InitNewCrossPromotionManager(false, false, false));
}

} // namespace NewCrossPromotion
