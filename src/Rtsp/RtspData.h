#pragma once

#include <cstddef>
#include <cstdint>

namespace VELKOR {

// Takes the media packets of an RTSP session, each with its 6-byte interleave header. Runs on the network
// thread of the session's connection, one packet after the other, in the order of arrival.
class CRtspData {
public:
    virtual int OnRtspData(const uint8_t* packet, size_t length) = 0;

protected:
    ~CRtspData() = default;
};

}  // namespace VELKOR
