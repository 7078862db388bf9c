#pragma once
#include <string>
#include <vector>

#include "screens/ThemedPopup.h"

// The word collection: one row per category of the current content language with its count,
// built once per screen and refreshed at every show.
class CollectPopup : public ThemedPopup {
public:
    std::string collectCellTemplate = "CollectRow";
    Ref<Object> collectCellParent;
    // The distance between rows.
    float rowHeight = 135;

    void PreInit() override;
    void SetTexts() override;
    void ShowPopup() override;

private:
    void RefreshCounts();
    std::vector<Ref<Object>> collectCellList_;
};
