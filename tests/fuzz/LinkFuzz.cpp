// The device link's byte stream: cut into frames, routed to waiting requests and subscriptions, put
// together from chunks and decoded; a legacy answer is read as the login reads it. The first byte sets how
// many bytes each receive brings.
#include <memory>
#include <vector>

#include <velkor/errors.h>

#include "IOCP/TPNetworkManager.h"
#include "alarm_access/events/EventRecord.h"
#include "core/Device.h"
#include "core/Net/Dispatch.h"
#include "core/Net/TcpSocket.h"
#include "core/Subscriber.h"
#include "core/login/LoginRequests.h"

using namespace VELKOR;

namespace {

// The ids that the seeds use for requests, callbacks and SIDs.
constexpr uint32_t kKeys[] = {1, 2, 7};

void DecodePush(const Push& push) {
    std::vector<EventRecord> events;
    (void)DecodeEventPush(push.root, push.tail, events);
}

struct Harness {
    Harness() {
        link = CTcpSocket::Create(manager, 1);
        device = std::make_shared<CDevice>(LoginAccount{}, link, settings);
    }
    NET_TOOL::TPNetworkManager manager;
    NetworkSettings settings;
    std::shared_ptr<CTcpSocket> link;
    std::shared_ptr<CDevice> device;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    CDevice& device = *harness.device;
    if (size == 0) return 0;
    const size_t receiveSize = data[0] * 64 + 1;
    Bytes input(data + 1, size - 1);

    std::vector<std::shared_ptr<COperateCommon>> requests;
    std::vector<Subscriber> subscribers;
    for (const uint32_t key : kKeys) {
        requests.push_back(std::make_shared<COperateCommon>(nullptr));
        device.Requests().Add(key, requests.back());
        subscribers.push_back(Subscriber::ForCallback(device, key, DecodePush));
        subscribers.push_back(Subscriber::ForSid(device, key, DecodePush));
    }

    NET_TOOL::StreamBuffer stream;
    if (!stream.Resize(CTcpSocket::kFrameSizeLimit)) return 0;
    while (!input.empty()) {
        const size_t taken = stream.Append(input.first(std::min(receiveSize, input.size())));
        input = input.subspan(taken);
        for (Bytes frame = CTcpSocket::SplitQzipFrame(stream); !frame.empty();
             frame = CTcpSocket::SplitQzipFrame(stream)) {
            // The login reads the probe's answer from the link's capture, which keeps every small frame.
            (void)DecodeProbeAnswer(frame);
            DispatchDeviceMessage(device, frame);
        }
        if (stream.Unread().size() == stream.Capacity()) stream.Clear();
    }

    for (size_t i = 0; i < requests.size(); ++i) {
        if (requests[i]->Wait(0) == VK_OK) {
            const Message reply = requests[i]->Reply();
            JsonReqRes request("fuzz.ask");
            (void)request.DecodeWithAttachment(reply.json, reply.tail);
        }
        device.Requests().Remove(kKeys[i], requests[i]);
    }
    return 0;
}
