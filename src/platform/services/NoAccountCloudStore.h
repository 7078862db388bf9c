#pragma once
#include <map>

#include "platform/services/CloudKeyValueStore.h"

// The cloud when neither a folder nor a server is configured: there is no account and nothing is kept.
// A synchronisation answers at once that nobody is signed in, so the game plays on its local data alone.
class NoAccountCloudStore : public CloudKeyValueStore {
public:
    int Subscribe(CloudEvents events) override {
        subscribers_[next_] = std::move(events);
        return next_++;
    }
    void Unsubscribe(int token) override { subscribers_.erase(token); }
    void Synchronise() override {
        auto subs = subscribers_;
        for (auto& [t, e] : subs)
            if (e.userChanged) e.userChanged(false, "no cloud configured");
    }
    std::optional<std::string> GetString(const std::string&) override { return std::nullopt; }
    void SetString(const std::string&, const std::string&) override {}
    CloudUser ActiveUser() override {
        return {"", CloudAccountStatus::NoAccount, CloudSignInFailure::Refused};
    }
    bool IsPlayerAuthenticated() override { return false; }

private:
    std::map<int, CloudEvents> subscribers_;
    int next_ = 1;
};
