#include "foundation/log/LogDelivery.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace VELKOR {

class LogDelivery::LineQueue {
public:
    struct Line {
        uint32_t sequence;
        std::string text;
    };

    void Put(Line line) {
        std::scoped_lock lock(mutex_);
        if (lines_.size() >= kMaxQueuedLines) return;
        lines_.push_back(std::move(line));
        changed_.notify_one();
    }

    // Waits for a line. Nothing once the queue is closed.
    std::optional<Line> Take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return closed_ || !lines_.empty(); });
        if (closed_) return std::nullopt;
        Line line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

    void Close() {
        std::scoped_lock lock(mutex_);
        closed_ = true;
        changed_.notify_one();
    }

private:
    std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    std::deque<Line> lines_;
    bool closed_ = false;
};

LogDelivery::LogDelivery() : queue_(std::make_shared<LineQueue>()) {}

LogDelivery::~LogDelivery() { queue_->Close(); }

std::unique_ptr<LogDelivery> LogDelivery::Start(LogCallback callback) {
    std::unique_ptr<LogDelivery> delivery(new LogDelivery);
    const auto deliver = [queue = delivery->queue_, callback = std::move(callback)] {
        while (const auto line = queue->Take()) {
            try {
                callback(line->sequence, line->text);
            } catch (...) {
                // Logging it would feed the callback another line to throw on, without end.
            }
        }
    };
    if (!delivery->thread_.Start("log delivery", deliver)) return nullptr;
    return delivery;
}

void LogDelivery::Queue(uint32_t sequence, std::string line) { queue_->Put({sequence, std::move(line)}); }

}  // namespace VELKOR
