#pragma once
#include <string>

// Opens an address with the desktop's own opener (xdg-open), without waiting for it.
void OpenWithSystem(const std::string& url);
