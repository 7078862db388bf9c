#pragma once
#include <map>
#include <utility>

#include "platform/services/CloudKeyValueStore.h"

// The cloud when neither a folder nor a usable server is configured: there is no account and nothing is kept.
// A synchronisation answers at once that nobody is signed in, so the game plays on its local data alone.
class NoAccountCloudStore : public CloudKeyValueStore {
public:
    // Nothing named in the settings.
    NoAccountCloudStore() = default;
    // What the settings name at `place` cannot be used, because of `problem`.
    NoAccountCloudStore(CloudPlace place, CloudProblem problem)
        : place_(std::move(place)), problem_(problem) {}

    int Subscribe(CloudEvents events) override {
        subscribers_[next_] = std::move(events);
        return next_++;
    }
    void Unsubscribe(int token) override { subscribers_.erase(token); }
    void Synchronise() override {
        auto subs = subscribers_;
        for (auto& [t, e] : subs)
            if (e.userChanged)
                e.userChanged(false, problem_ == CloudProblem::NotConfigured ? "no cloud configured"
                                                                             : "cloud settings incomplete");
    }
    std::optional<std::string> GetString(const std::string&) override { return std::nullopt; }
    void SetString(const std::string&, const std::string&) override {}
    CloudUser ActiveUser() override {
        return {"", CloudAccountStatus::NoAccount, CloudSignInFailure::Refused, problem_};
    }
    bool IsPlayerAuthenticated() override { return false; }
    CloudPlace Place() override { return place_; }

private:
    CloudPlace place_{CloudPlace::Kind::None, "", ""};
    CloudProblem problem_ = CloudProblem::NotConfigured;
    std::map<int, CloudEvents> subscribers_;
    int next_ = 1;
};
