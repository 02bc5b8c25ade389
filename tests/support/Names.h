// Host names for the library's tests, which must not depend on the machine's hosts file.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/LoopbackPeer.h"

namespace velkor_test {

// Answers host names for the library, in place of this machine's resolver, while it lives: each name with
// its addresses, given as literals, in the order of the table. Other names have no address.
//
//   NameAnswers names({{"devicename", {"::1", "127.0.0.1"}}});
class NameAnswers {
public:
    using Table = std::map<std::string, std::vector<std::string>>;

    struct Question {
        std::string name;
        std::thread::id thread;
    };

    explicit NameAnswers(Table table);
    ~NameAnswers();
    NameAnswers(const NameAnswers&) = delete;
    NameAnswers& operator=(const NameAnswers&) = delete;

    void Answer(Table table);
    // What the library asked, and on which thread, in order.
    std::vector<Question> Questions();

private:
    struct State;
    // Shared with the answering function, which a library thread may still be running when this goes.
    std::shared_ptr<State> state_;
};

// A server that `make` makes on 127.0.0.1, whose port is also held closed on ::1: a name of both addresses
// then has one that refuses.
//
//   auto [device, closed] = BesideAClosedPort([] { return std::make_unique<SimulatedDevice>(); });
template <class Make>
auto BesideAClosedPort(Make make) {
    constexpr int kTries = 20;
    for (int tries = 0; tries < kTries; ++tries) {
        auto server = make();
        ClosedPort closed("::1", server->Port());
        if (closed.IsHeld()) return std::pair(std::move(server), std::move(closed));
    }
    throw std::runtime_error("no port is free on both loopback addresses");
}

}  // namespace velkor_test
