#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "playerdata/records/Category.h"
#include "playerdata/records/UserInfo.h"
#include "playerdata/records/UserMiscInfo.h"

// The compact JSON text forms of the records handed to the cloud: members in declaration order, languages
// by name, null for an absent array. The readers accept members in any order and null hints.
class RecordJson {
public:
    // The "UserInfo" text: one member per language.
    static std::string UserInfoDicToJson(const UserInfoDic& dic);
    // Reads a "UserInfo" text; nothing when it is not of that shape. Each language gets its own record.
    static std::optional<UserInfoDic> UserInfoDicFromJson(std::string_view text);
    // The "UserMiscInfo" text.
    static std::string UserMiscInfoToJson(const UserMiscInfo& info);
    // Reads a "UserMiscInfo" text; nothing when it is not of that shape.
    static std::optional<UserMiscInfo> UserMiscInfoFromJson(std::string_view text);
    // The "Collection" text: one member per language, each an array of categories.
    static std::string CollectionToJson(const CollectionDic& dic);
    // Reads a "Collection" text; nothing when it is not of that shape.
    static std::optional<CollectionDic> CollectionFromJson(std::string_view text);
};
