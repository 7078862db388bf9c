#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

// The type's plain name without its namespace ("CountryManager"), for objects named after their
// class and for error messages.
template <class T> std::string TypeName() {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : typeid(T).name();
    std::free(d);
    if (auto at = name.rfind("::"); at != std::string::npos) name = name.substr(at + 2);
    return name;
}
