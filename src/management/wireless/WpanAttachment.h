#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "core/DeviceObject.h"
#include "core/Net/MessageHeader.h"
#include "core/Subscriber.h"

namespace VELKOR {

// Puts a wireless report together from the chunks that carry it, which arrive in the order of the link. A
// report starts with chunk 0 and goes on with the next index; one that is out of order or outgrows the
// buffer is dropped whole. One gatherer is for one thread at a time.
class WpanReportGatherer {
public:
    // A report is small; anything larger is not one.
    static constexpr size_t kCapacity = 10'240;

    WpanReportGatherer() { buffer_.reserve(kCapacity); }

    // Takes one chunk, given in parts that follow each other, under its header. The whole report once its
    // last chunk is here, valid until the next call; nothing while more chunks are due or when the chunk was
    // dropped.
    std::optional<Message> Take(const MessageHeader& header, std::initializer_list<Bytes> chunk);

private:
    void Drop();

    std::vector<uint8_t> buffer_;  // of the report in progress
    int64_t lastChunk_ = -1;       // index of the last chunk taken; -1 when no report is in progress
};

// One subscription to a device's wireless reports, on a "LowRateWPAN" object of its own.
class WpanAttachment {
public:
    WpanAttachment(CDevice& device, DeviceObject object);

    CDevice& Device() const { return *device_; }

    void Listen(Subscriber subscriber) { subscriber_ = std::move(subscriber); }
    // Ends the subscription on the device and here, then the object. Gives the device's answer.
    int Detach();

private:
    const std::shared_ptr<CDevice> device_;  // first, as the others need it
    DeviceObject object_;
    Subscriber subscriber_;
};

}  // namespace VELKOR
