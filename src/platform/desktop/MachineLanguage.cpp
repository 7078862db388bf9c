/*
 * Returns the first language tag it finds, with environment values passed on unparsed.
 */
#include "platform/desktop/MachineLanguage.h"

#include <SDL.h>

#include <cstdlib>

std::string MachineLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string tag;
        if (locales[0].language) {
            tag = locales[0].language;
            if (locales[0].country) tag += std::string("-") + locales[0].country;
        }
        SDL_free(locales);
        if (!tag.empty()) return tag;
    }
    // POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG; an empty value counts
    // as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "en-US";
}
