// A host's VK_TransmitInfo call, with its buffers.
#pragma once

#include <string>
#include <vector>

#include <velkor/session.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test {

class Transmit {
public:
    explicit Transmit(std::string json, std::string binary = "", size_t bufferSize = 1 << 20)
        : json_(std::move(json)), binary_(std::move(binary)), buffer_(bufferSize) {
        in.json = json_.data();
        in.jsonLength = static_cast<int32_t>(json_.size());
        in.binary = binary_.empty() ? nullptr : binary_.data();
        in.binaryLength = static_cast<int32_t>(binary_.size());
        out.buffer = buffer_.data();
        out.bufferSize = static_cast<int32_t>(buffer_.size());
    }
    Transmit(const Transmit&) = delete;

    // VK_OK or the last error.
    int operator()(VK_HANDLE login, int waitMs = kWait) {
        return ErrorOf(VK_TransmitInfo(login, &in, &out, waitMs));
    }

    std::string ReplyJson() { return {buffer_.data(), static_cast<size_t>(out.jsonLength)}; }
    std::string ReplyBinary() {
        return {buffer_.data() + out.jsonLength, static_cast<size_t>(out.binaryLength)};
    }
    // False once the library wrote behind the host's buffer.
    bool BufferIntact() const { return buffer_.Intact(); }

    TransmitInParam in = Sized<TransmitInParam>();
    TransmitOutParam out = Sized<TransmitOutParam>();

private:
    std::string json_;
    std::string binary_;
    GuardedBuffer buffer_;
};

}  // namespace velkor_test
