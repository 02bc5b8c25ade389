// Many methods act on an object that the device creates on request and names by a number.
//
//     using CReqAccessInstance = InstanceRequest<"accessControl.factory.instance">;
//     using CReqAccessDestroy = PlainRequest<"accessControl.destroy">;
//
//     auto door = DeviceObject::Open<CReqAccessDestroy>(device, CReqAccessInstance(OneParam("channel", 0)));
//     return door.Send(request, waitMs);
#pragma once

#include "core/Request.h"
#include "core/Transaction.h"

namespace VELKOR {

// A factory call. Its "result" is the new object's id; 0 is VK_ERROR_FAILED.
class CReqInstance : public DeviceRequest {
public:
    using DeviceRequest::DeviceRequest;

    uint32_t ObjectId() const { return Head().object; }

protected:
    int OnReply(JsonView root) override;
};

template <MethodName Name>
using InstanceRequest = NamedRequest<Name, CReqInstance>;

using CReqDestroy = DeviceRequest;

// Owns an object on the device and destroys it on every path. The device must outlive it.
class [[nodiscard]] DeviceObject {
public:
    // Holds nothing.
    DeviceObject() = default;
    // Holds nothing, for this reason.
    explicit DeviceObject(int error) : error_(error) {}
    // Sends the factory call.
    DeviceObject(CDevice& device, CReqInstance&& factory, std::string_view destroyMethod,
                 int waitMs = kDefaultWait);
    // Takes over an object that exists already.
    DeviceObject(CDevice& device, uint32_t id, std::string_view destroyMethod);

    template <class DestroyRequest>
    static DeviceObject Open(CDevice& device, CReqInstance&& factory, int waitMs = kDefaultWait) {
        return {device, std::move(factory), DestroyRequest::kMethod, waitMs};
    }

    DeviceObject(DeviceObject&& other) noexcept;
    DeviceObject& operator=(DeviceObject&& other) noexcept;
    ~DeviceObject();

    explicit operator bool() const { return id_ != 0; }
    uint32_t Id() const { return id_; }
    // Why there is no object.
    int Error() const { return error_; }

    // SendRequestSync on this object. Without an object nothing is sent, and the result is Error().
    int Send(IPDU& request, int waitMs, Bytes tail = {}) const;

    // Sends a Query on this object and, on success, hands its result over.
    template <class Request, class T>
    int Ask(Request&& query, T& result, int waitMs) const {
        if (const int error = Send(query, waitMs)) return error;
        result = std::move(query.Result());
        return VK_OK;
    }

    // Destroys the object now, for a caller that cares about the reply. Left to the destructor, the request
    // goes out with a wait of 1 ms and its fate is ignored.
    int Destroy(int waitMs);

    // Leaves the object on the device.
    uint32_t Release();

private:
    void DestroyQuietly() noexcept;

    CDevice* device_ = nullptr;
    std::string destroyMethod_;
    uint32_t id_ = 0;
    int error_ = VK_ERROR_FAILED;
};

}  // namespace VELKOR
