#pragma once
#include <string>
#include <string_view>

// Upper-cases UTF-8 text with the rules of the current culture, one character at a time: a character whose
// upper case is not a single character (such as "ß") stays as it is, so one grid cell stays one character.
// Ill-formed bytes are kept unchanged.
std::string CultureUpper(std::string_view text);
// Sets the device culture the stage maps and catalogues are upper-cased with ("tr-TR", "en-US").
void SetUpperCaseCulture(std::string culture);
