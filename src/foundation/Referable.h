// Objects that count their own holders, and the pointer that does the counting.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace QZTools {

// Base of a heap object that its last holder deletes. Hold it through RefPtr.
class IReferable {
public:
    IReferable(const IReferable&) = delete;
    IReferable& operator=(const IReferable&) = delete;

    void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
    void Release() const;

protected:
    IReferable() = default;
    virtual ~IReferable() = default;

private:
    mutable std::atomic<int> count_{0};
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* object) : object_(object) {
        if (object_) object_->AddRef();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->Release();
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr&) const = default;

private:
    T* object_ = nullptr;
};

}  // namespace QZTools
