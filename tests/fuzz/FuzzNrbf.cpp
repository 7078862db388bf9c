// libFuzzer target: the legacy MS-NRBF reader and the record mapping on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/storage/nrbf/NrbfReader.h"
#include "playerdata/records/LegacyRecordReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto doc = NrbfReader::Parse(bytes)) {
        // Walk every reference the document claims to have resolved.
        for (const auto& o : doc->objects)
            for (const auto& v : o.values)
                if (v.kind == NrbfValue::Kind::Reference && !doc->Deref(v)) __builtin_trap();
    }
    LegacyRecordReader::ReadUserInfoDic(bytes);
    LegacyRecordReader::ReadCollectionDic(bytes);
    LegacyRecordReader::ReadAdVideoInfo(bytes);
    return 0;
}
