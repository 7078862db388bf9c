#pragma once
#include "platform/services/CloudKeyValueStore.h"

// The cloud when neither a folder nor a server is configured: there is no account, nothing is kept and
// no event ever comes, so the game plays on its local data alone.
class NoAccountCloudStore : public CloudKeyValueStore {
public:
    int Subscribe(CloudEvents) override { return 1; }
    void Unsubscribe(int) override {}
    void Synchronise() override {}
    std::optional<std::string> GetString(const std::string&) override { return std::nullopt; }
    void SetString(const std::string&, const std::string&) override {}
    CloudUser ActiveUser() override { return {"", CloudAccountStatus::NoAccount}; }
    bool IsPlayerAuthenticated() override { return false; }
};
