// A client's listener that keeps what it is told, for tests to wait on.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "IOCP/ITPListener.h"
#include "support/Wait.h"

namespace velkor_test {

class RecordingListener final : public NET_TOOL::ITPListener {
public:
    struct Record {
        std::string data;
        int deliveries = 0;
        int disconnects = 0;
        int reconnects = 0;
        std::vector<int> sent;
        std::string dataAtDisconnect;
    };

    explicit RecordingListener(bool wantsSentNotices = false) : wantsSentNotices_(wantsSentNotices) {}
    RecordingListener(const RecordingListener&) = delete;
    RecordingListener& operator=(const RecordingListener&) = delete;
    virtual ~RecordingListener() = default;

    // Runs at the start of every delivery, outside the record's lock.
    std::function<void(VELKOR::Bytes)> onData;

    Record Get() const {
        std::scoped_lock lock(mutex_);
        return record_;
    }

    [[nodiscard]] bool Await(const std::function<bool(const Record&)>& condition) const {
        return WaitUntil([&] { return condition(Get()); });
    }
    [[nodiscard]] bool AwaitData(const std::string& data) const {
        return Await([&](const Record& record) { return record.data == data; });
    }
    [[nodiscard]] bool AwaitDisconnects(int count) const {
        return Await([&](const Record& record) { return record.disconnects == count; });
    }

private:
    bool OnData(VELKOR::Bytes data) override {
        if (onData) onData(data);
        std::scoped_lock lock(mutex_);
        record_.data += VELKOR::AsText(data);
        ++record_.deliveries;
        return true;
    }
    bool WantsSentNotices() const override { return wantsSentNotices_; }
    void OnSent(int cookie) override {
        std::scoped_lock lock(mutex_);
        record_.sent.push_back(cookie);
    }
    void OnDisconnect() override {
        std::scoped_lock lock(mutex_);
        ++record_.disconnects;
        record_.dataAtDisconnect = record_.data;
    }
    void OnReconnect() override {
        std::scoped_lock lock(mutex_);
        ++record_.reconnects;
    }

    const bool wantsSentNotices_;
    mutable std::mutex mutex_;  // guards record_
    Record record_;
};

}  // namespace velkor_test
