/*
 * Checks a registry that hands out services by type, either borrowed by reference or owned through
 * a unique_ptr. Find answers null for a type that is not there, while Get throws MissingService
 * with the type's name in its message. Owned services record their own destruction in a list,
 * which shows the order they go in when the registry ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ServiceRegistry.h"

namespace {
struct Clock {
    virtual ~Clock() = default;
    virtual int Now() = 0;
};
struct FixedClock : Clock {
    int Now() override { return 7; }
};
// Notes its own end, so a test can see the order in which owned services go.
struct Noting {
    // Points at a list outside the registry, which has to outlive each Noting, as the destructor
    // writes to it.
    std::vector<std::string>* ends;
    std::string name;
    ~Noting() { ends->push_back(name); }
};
struct First : Noting {};
struct Second : Noting {};
} // namespace

TEST(ServiceRegistry, AMissingServiceIsALoudErrorNamingIt) {
    ServiceRegistry r;
    EXPECT_EQ(r.Find<Clock>(), nullptr);
    try {
        r.Get<Clock>();
        FAIL() << "asking for a service nobody installed must throw";
    } catch (const MissingService& e) {
        EXPECT_NE(std::string(e.what()).find("Clock"), std::string::npos) << e.what();
    }
}

TEST(ServiceRegistry, ProvidesUnderTheInterfaceAndWithdraws) {
    ServiceRegistry r;
    FixedClock clock;
    r.Provide<Clock>(clock);
    EXPECT_EQ(r.Get<Clock>().Now(), 7);
    r.Withdraw<Clock>();
    EXPECT_THROW(r.Get<Clock>(), MissingService);
}

TEST(ServiceRegistry, OwnedServicesGoInReverseOrder) {
    std::vector<std::string> ends;
    {
        // The inner scope ends the registry, and with it the owned services, before the list is
        // checked.
        ServiceRegistry r;
        r.Provide<First>(std::make_unique<First>(First{{&ends, "first"}}));
        r.Provide<Second>(std::make_unique<Second>(Second{{&ends, "second"}}));
        ends.clear(); // the temporaries above
        EXPECT_EQ(r.Get<First>().name, "first");
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"second", "first"}));
}
