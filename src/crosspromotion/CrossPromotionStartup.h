#pragma once
#include "frame/StartupParticipant.h"

namespace NewCrossPromotion {

class NewCrossPromotionManager;

// Starts the catalogue load whenever the loading screen heads for the stage select (start-up and
// every change of content language), on the run-long manager so a screen change does not stop it.
class CrossPromotionStartup : public StartupParticipant {
public:
    // Loads on `manager`, which outlives this participant.
    explicit CrossPromotionStartup(NewCrossPromotionManager& manager) : manager_(manager) {}
    void OnLoadingToStageSelect() override;

private:
    NewCrossPromotionManager& manager_;
};

} // namespace NewCrossPromotion
