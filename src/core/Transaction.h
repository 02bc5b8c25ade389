// Sends a request and waits for its reply, on the caller's thread.
//
// Each function completes the request's head (session and id) and gives what the request's decoder gives, or
// VK_ERROR_FAILED when the request cannot be built, VK_ERROR_SEND, VK_ERROR_TIMEOUT, VK_ERROR_BAD_REPLY, or
// an error of the sealed envelope. A wait of 0 or less is the default wait. `tail` is sent behind the JSON,
// and is never encrypted.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/Request.h"

namespace VELKOR {

class CDevice;

inline constexpr int kDefaultWait = 0;

enum class Envelope { kNone, kMultiSec, kBinarySec };

// Reads the reply with Decode. A method that carries secrets is sealed if the device offers that.
int SendRequestSync(CDevice& device, IPDU& request, int waitMs, Bytes tail = {});

// Reads the reply with DecodeWithAttachment (a sealed reply without a tail: with Decode). A method that
// carries secrets is sealed in `envelope` if the device offers that.
int SendRequestSyncWithAttachment(CDevice& device, IPDU& request, int waitMs, Bytes tail = {},
                                  Envelope envelope = Envelope::kNone);

// Never sealed. Reads the reply with DecodeWithAttachment; on success `out` gets all of it, JSON and tail.
int SendRequestSyncCopyReply(CDevice& device, IPDU& request, std::vector<uint8_t>& out, int waitMs,
                             Bytes tail = {});

// Never sealed. Reads the reply with Decode; on success `replyTail` gets its tail, which may be empty.
int SendRequestSyncCopyBinary(CDevice& device, IPDU& request, std::vector<uint8_t>& replyTail, int waitMs,
                              Bytes tail = {});

// Whether the device lists the method. The first question about a component asks the device.
bool IsMethodSupported(CDevice& device, std::string_view method, int waitMs);

inline bool Offers(CDevice& device, const IPDU& request, int waitMs) {
    return IsMethodSupported(device, request.Method(), waitMs);
}

inline int SendIfOffered(CDevice& device, IPDU& request, int waitMs) {
    return Offers(device, request, waitMs) ? SendRequestSync(device, request, waitMs) : VK_ERROR_UNSUPPORTED;
}

// Sends a Query and, on success, hands its result over: Ask(device, CReqGetDeviceType(), type, waitMs).
template <class Request, class T>
int Ask(CDevice& device, Request&& query, T& result, int waitMs) {
    if (const int error = SendRequestSync(device, query, waitMs)) return error;
    result = std::move(query.Result());
    return VK_OK;
}

// A door station built before August 2015 has methods that it does not list. Asks the device every time.
bool IsOldDoorStation(CDevice& device, int waitMs);

}  // namespace VELKOR
