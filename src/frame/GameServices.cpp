/*
 * Keeps one process-wide services pointer and falls back to a static plain object while that
 * pointer is null.
 */
#include "frame/GameServices.h"

namespace {
GameServices gPlain;
GameServices* gInstalled = nullptr;
} // namespace

void GameServices::StoreCountry(CountryType ct, bool) { stored_ = ct; }
CountryType GameServices::StoredCountry() { return stored_; }
GameServices& GameServices::Get() { return gInstalled ? *gInstalled : gPlain; }
void GameServices::Install(GameServices* services) { gInstalled = services; }
