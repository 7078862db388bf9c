#pragma once
#include "platform/core/Component.h"

// One answer row (placeholder until the answer list lands).
class AnswerCellRoot : public Component {};
