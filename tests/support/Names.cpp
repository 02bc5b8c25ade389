#include "support/Names.h"

#include <mutex>
#include <utility>

#include "platform/SocketAddress.h"

namespace velkor_test {

struct NameAnswers::State {
    std::mutex mutex;  // guards both
    Table table;
    std::vector<Question> questions;
};

NameAnswers::NameAnswers(Table table) : state_(std::make_shared<State>()) {
    Answer(std::move(table));
    platform::SetNameLookup([state = state_](const std::string& name) {
        std::scoped_lock lock(state->mutex);
        state->questions.push_back({name, std::this_thread::get_id()});
        std::vector<platform::SocketAddress> addresses;
        if (const auto found = state->table.find(name); found != state->table.end()) {
            for (const std::string& literal : found->second) {
                if (const auto address = platform::SocketAddress::FromLiteral(literal, 0)) {
                    addresses.push_back(*address);
                }
            }
        }
        return addresses;
    });
}

NameAnswers::~NameAnswers() { platform::SetNameLookup({}); }

void NameAnswers::Answer(Table table) {
    std::scoped_lock lock(state_->mutex);
    state_->table = std::move(table);
}

std::vector<NameAnswers::Question> NameAnswers::Questions() {
    std::scoped_lock lock(state_->mutex);
    return state_->questions;
}

}  // namespace velkor_test
