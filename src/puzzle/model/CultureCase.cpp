/*
 * Upper-cases text by one process-wide culture name, which starts as ICU's default locale and
 * stays until SetUpperCaseCulture replaces it.
 */
#include "puzzle/model/CultureCase.h"

#include <unicode/locid.h>

#include "platform/text/CultureCase.h"

namespace {
std::string& Culture() {
    static std::string culture = icu::Locale::getDefault().getName();
    return culture;
}
} // namespace

void SetUpperCaseCulture(std::string culture) { Culture() = std::move(culture); }

std::string CultureUpper(std::string_view text) { return CultureCase::ToUpperUtf8(text, Culture()); }
