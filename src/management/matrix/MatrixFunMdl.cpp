#include "management/matrix/MatrixFunMdl.h"

namespace VELKOR {
namespace {

using CReqFaceBoradInstance = InstanceRequest<"faceBoard.factory.instance">;
using CReqFaceBoardDestroy = PlainRequest<"faceBoard.destroy">;
using CReqVideoOutputInstance = InstanceRequest<"devVideoOutput.factory.instance">;
using CReqVideoOutputDestroy = PlainRequest<"devVideoOutput.destroy">;

}  // namespace

DeviceObject CMatrixFunMdl::CreateFaceBoardInstance(CDevice& device) {
    return DeviceObject::Open<CReqFaceBoardDestroy>(device, CReqFaceBoradInstance());
}

DeviceObject CMatrixFunMdl::CreateVideoOutputInstance(CDevice& device, int32_t channel) {
    return DeviceObject::Open<CReqVideoOutputDestroy>(device,
                                                      CReqVideoOutputInstance(OneParam("channel", channel)));
}

}  // namespace VELKOR
