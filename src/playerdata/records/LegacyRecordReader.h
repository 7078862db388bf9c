#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "playerdata/records/AdVideoInfo.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/UserInfo.h"

// Turns the previous version's MS-NRBF files into records. Object identity is kept: two dictionary
// entries that name one legacy UserInfo share one record. Any stream that does not hold exactly the
// expected root type is rejected whole; nothing half-read is returned.
class LegacyRecordReader {
public:
    // The records of "userInfo.bin" (a dictionary from CountryType to UserInfo).
    static std::optional<UserInfoDic> ReadUserInfoDic(std::string_view bytes, std::string* error = nullptr);
    // The collection of "collecting.bin" (a dictionary from CountryType to a list of Category).
    static std::optional<CollectionDic> ReadCollectionDic(std::string_view bytes,
                                                          std::string* error = nullptr);
    // The counters of "adInfo.bin" (one AdVideoInfo).
    static std::optional<AdVideoInfo> ReadAdVideoInfo(std::string_view bytes, std::string* error = nullptr);
};
