/*
 * Describes the stored record types to the save facility by pairing each member name with a
 * pointer to the field. ProgressStore stages and loads UserInfo values through that facility.
 */
#include "playerdata/records/RecordLayouts.h"

#include "playerdata/records/AdVideoInfo.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/DailyRecord.h"
#include "playerdata/records/UserInfo.h"

void RegisterRecordLayouts(SaveFacility& facility) {
    // UserInfo below nests this type as lastSL, so it needs a layout of its own.
    facility.RegisterRecord(RecordLayout<StageLevel>()
                                .Member("stageIdx", &StageLevel::stageIdx)
                                .Member("levelIdx", &StageLevel::levelIdx));
    // RecordJson lists the same members separately for the cloud text, so a new field has to be
    // added here and in both its writer and its reader.
    facility.RegisterRecord(RecordLayout<UserInfo>()
                                .Member("coin", &UserInfo::coin)
                                .Member("lastSL", &UserInfo::lastSL)
                                .Member("hintInfo", &UserInfo::hintInfo)
                                .Member("isAllClear", &UserInfo::isAllClear));
    // Renaming a member here leaves the cloud names in CollectionToJson unchanged.
    facility.RegisterRecord(RecordLayout<Category>()
                                .Member("name", &Category::name)
                                .Member("elementList", &Category::elementList));
    facility.RegisterRecord(RecordLayout<AdVideoInfo>()
                                .Member("isFirstShowAd", &AdVideoInfo::isFirstShowAd)
                                .Member("todayAdCount", &AdVideoInfo::todayAdCount)
                                .Member("resetTime", &AdVideoInfo::resetTime));
    facility.RegisterRecord(RecordLayout<DailySolve>()
                                .Member("date", &DailySolve::date)
                                .Member("seconds", &DailySolve::seconds)
                                .Member("hints", &DailySolve::hints));
    facility.RegisterRecord(RecordLayout<DailyRecord>().Member("days", &DailyRecord::days));
}
