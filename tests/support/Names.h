// Host names for the library's tests, which must not depend on the machine's hosts file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace velkor_test
