#pragma once
#include "platform/storage/SaveFacility.h"

// Gives the save facility the stored layouts of StageLevel, UserInfo, Category and AdVideoInfo.
void RegisterRecordLayouts(SaveFacility& facility);
