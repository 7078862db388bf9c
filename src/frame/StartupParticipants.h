#pragma once
#include <vector>

#include "frame/StartupParticipant.h"

// The participants of one run, in joining order: run-long objects that live as long as the run. Made
// with the run's game services and found in the run's registry.
class StartupParticipants {
public:
    void Join(StartupParticipant& p) { list_.push_back(&p); }
    // Calls `step` of every participant in joining order.
    template <class Step> void Each(Step step) const {
        for (StartupParticipant* p : std::vector<StartupParticipant*>(list_))
            step(*p);
    }

private:
    std::vector<StartupParticipant*> list_;
};
