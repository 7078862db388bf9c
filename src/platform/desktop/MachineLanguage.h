#pragma once
#include <string>

// The language the machine is set to ("ko-KR", "en_GB.UTF-8"): SDL's preferred locale, else the
// locale variables; "en-US" when neither says.
std::string MachineLanguage();
