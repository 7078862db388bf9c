#pragma once
#include <link.h>

#include <cstring>

// Whether a library whose file name holds `part` is loaded in this process.
inline bool LoadedLibrary(const char* part) {
    auto seen = [](dl_phdr_info* info, size_t, void* data) {
        return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(data)) ? 1 : 0;
    };
    return dl_iterate_phdr(seen, const_cast<char*>(part)) != 0;
}
