#include "foundation/log/LogRegistry.h"

#include <algorithm>

namespace VELKOR {
namespace {

// Needs no lock of the registry: the callback that it waits for may be logging.
void Retire(LogOne& log) {
    log.Disable();
    log.StopCallback();
}

}  // namespace

LogRegistry& LogRegistry::Instance() {
    static LogRegistry registry;
    return registry;
}

template <class Key, class Field>
LogRegistry::Entry LogRegistry::FindLocked(const Key& key, Field field) const {
    const auto entry = std::ranges::find(entries_, key, field);
    return entry == entries_.end() ? Entry{} : *entry;
}

int LogRegistry::Add(std::string name, std::shared_ptr<LogOne> log) {
    std::scoped_lock lock(mutex_);
    if (const Entry taken = FindLocked(name, &Entry::name); taken.log) return taken.id;
    entries_.push_back({++lastId_, std::move(name), std::move(log)});
    return lastId_;
}

LogRegistry::Entry LogRegistry::FindByName(std::string_view name) const {
    std::scoped_lock lock(mutex_);
    return FindLocked(name, &Entry::name);
}

LogRegistry::Entry LogRegistry::FindById(int id) const {
    std::scoped_lock lock(mutex_);
    return FindLocked(id, &Entry::id);
}

std::shared_ptr<LogOne> LogRegistry::Select(int id) {
    std::scoped_lock lock(mutex_);
    auto previous = selected_;
    SelectLocked(FindLocked(id, &Entry::id).log);
    return previous;
}

void LogRegistry::SelectLocked(std::shared_ptr<LogOne> log) {
    selected_ = std::move(log);
    detail::currentLogThreshold = selected_ ? selected_->GetLevel() : detail::kNoLog;
}

std::shared_ptr<LogOne> LogRegistry::Selected() const {
    std::scoped_lock lock(mutex_);
    return selected_;
}

void LogRegistry::SetSelectedLevel(int threshold) {
    std::scoped_lock lock(mutex_);
    if (!selected_) return;
    selected_->SetLevel(threshold);
    detail::currentLogThreshold = threshold;
}

void LogRegistry::RemoveLog(const std::shared_ptr<LogOne>& log) {
    if (!log) return;
    {
        std::scoped_lock lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.log == log; });
        if (selected_ == log) SelectLocked(nullptr);
    }
    Retire(*log);
}

void LogRegistry::Clear() {
    std::vector<Entry> removed;
    {
        std::scoped_lock lock(mutex_);
        removed.swap(entries_);
        SelectLocked(nullptr);
    }
    for (const Entry& entry : removed) Retire(*entry.log);
}

}  // namespace VELKOR
