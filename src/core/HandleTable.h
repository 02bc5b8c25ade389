#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <velkor/base.h>

namespace VELKOR {

class CDevice;

// A handle that has never been given out, for any kind of object. It is a number, not an address, so a stale
// one can never name a newer object.
VK_HANDLE NewHandle();

// What an operation that opens something gives: a handle, or the reason why there is none.
struct HandleOrError {
    HandleOrError(VK_HANDLE opened) : handle(opened) {}  // NOLINT(google-explicit-constructor)
    HandleOrError(int code) : error(code) {}             // NOLINT(google-explicit-constructor)

    VK_HANDLE handle = nullptr;
    int error = 0;
};

// The open handles of one kind. A call finds its object and shares it until it returns, so a concurrent close
// cannot free it; whoever takes an object out of the table is the one who closes it. No lock is held while
// the caller works. A call that talks to the device also takes CDevice::Hold, which makes a logout wait for
// it.
template <class T>
class HandleTable {
public:
    using Entry = std::shared_ptr<T>;

    void Add(VK_HANDLE handle, Entry entry) {
        std::scoped_lock lock(mutex_);
        entries_.emplace(handle, std::move(entry));
    }

    // Null for a handle that is not open.
    Entry Find(VK_HANDLE handle) const {
        std::scoped_lock lock(mutex_);
        const auto found = entries_.find(handle);
        return found == entries_.end() ? nullptr : found->second;
    }

    Entry Take(VK_HANDLE handle) {
        std::scoped_lock lock(mutex_);
        auto node = entries_.extract(handle);
        return node ? std::move(node.mapped()) : nullptr;
    }

    // The lists below are oldest first. Those by device need a member `CDevice& T::Device() const`.
    std::vector<Entry> All() const {
        return Select([](const T&) { return true; });
    }
    std::vector<Entry> AllOf(const CDevice& device) const { return Select(IsOf(device)); }
    std::vector<Entry> TakeAll() {
        return TakeIf([](const T&) { return true; });
    }
    std::vector<Entry> TakeAllOf(const CDevice& device) { return TakeIf(IsOf(device)); }

private:
    static auto IsOf(const CDevice& device) {
        return [&device](const T& entry) { return &entry.Device() == &device; };
    }

    template <class Predicate>
    std::vector<VK_HANDLE> HandlesLocked(Predicate matches) const {
        std::vector<VK_HANDLE> handles;
        for (const auto& [handle, entry] : entries_) {
            if (matches(*entry)) handles.push_back(handle);
        }
        std::sort(handles.begin(), handles.end(), std::less<>());
        return handles;
    }

    template <class Predicate>
    std::vector<Entry> Select(Predicate matches) const {
        std::scoped_lock lock(mutex_);
        std::vector<Entry> selected;
        for (VK_HANDLE handle : HandlesLocked(matches)) selected.push_back(entries_.at(handle));
        return selected;
    }

    template <class Predicate>
    std::vector<Entry> TakeIf(Predicate matches) {
        std::scoped_lock lock(mutex_);
        const std::vector<VK_HANDLE> handles = HandlesLocked(matches);
        std::vector<Entry> taken;
        taken.reserve(handles.size());
        for (VK_HANDLE handle : handles) taken.push_back(std::move(entries_.extract(handle).mapped()));
        return taken;
    }

    mutable std::mutex mutex_;  // guards entries_
    std::unordered_map<VK_HANDLE, Entry> entries_;
};

}  // namespace VELKOR
