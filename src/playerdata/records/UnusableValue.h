#pragma once
#include <string>

#include "platform/storage/SaveFacility.h"

// A stored value that reads but cannot be used.
namespace UnusableValue {
// Logs `what` of `file` as unusable for `why` and keeps the file's copy on disk aside for a look; the
// caller's default stands in, and the file's other values go back to disk with its next save.
void KeepAside(SaveFacility& save, const std::string& file, const std::string& what, const std::string& why);
} // namespace UnusableValue
