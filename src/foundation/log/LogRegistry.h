#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log/LogOne.h"

namespace VELKOR {

// The open logs by name. The selected one is the current log, which the LOG_ macros write to.
class LogRegistry {
public:
    struct Entry {
        int id = -1;
        std::string name;
        std::shared_ptr<LogOne> log;
    };

    static LogRegistry& Instance();

    ~LogRegistry() { Clear(); }

    // Returns the log's id. When the name is taken, the log that has it stays and its id is returned.
    int Add(std::string name, std::shared_ptr<LogOne> log);

    // An empty entry when there is none.
    Entry FindByName(std::string_view name) const;
    Entry FindById(int id) const;

    // Returns the log that was selected before. An id that is not known selects none.
    std::shared_ptr<LogOne> Select(int id);
    std::shared_ptr<LogOne> Selected() const;
    // The selected log's level is set here, as the macros keep a copy of it.
    void SetSelectedLevel(int threshold);

    // These disable what they remove and wait for its callback.
    void RemoveLog(const std::shared_ptr<LogOne>& log);
    void RemoveByName(std::string_view name) { RemoveLog(FindByName(name).log); }
    void RemoveById(int id) { RemoveLog(FindById(id).log); }
    void Clear();

private:
    constexpr LogRegistry() = default;

    template <class Key, class Field>
    Entry FindLocked(const Key& key, Field field) const;
    void SelectLocked(std::shared_ptr<LogOne> log);

    mutable std::mutex mutex_;  // guards everything below; taken before a log's
    std::vector<Entry> entries_;
    std::shared_ptr<LogOne> selected_;
    int lastId_ = 0;
};

}  // namespace VELKOR
