#include "management/upgrade/UpgradeRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr NameTable kUpgradeStates({
    {"Preparing", VK_UPGRADE_PREPARING},
    {"Downloading", VK_UPGRADE_DOWNLOADING},
    {"Upgrading", VK_UPGRADE_UPGRADING},
    {"Invalid", VK_UPGRADE_INVALID},
    {"Failed", VK_UPGRADE_FAILED},
    {"Succeeded", VK_UPGRADE_SUCCEEDED},
    {"Cancelled", VK_UPGRADE_CANCELLED},
    {"NotEnoughMemory", VK_UPGRADE_NOT_ENOUGH_MEMORY},
});

Json::Value ChunkParams(size_t length, uint64_t totalLength) {
    Json::Value params;
    params["length"] = static_cast<Json::UInt64>(length);
    params["totalLength"] = static_cast<Json::UInt64>(totalLength);
    return params;
}

}  // namespace

CReqUpgradeAppenData::CReqUpgradeAppenData(size_t length, uint64_t totalLength)
    : NamedRequest(ChunkParams(length, totalLength)) {}

void ReadUpgradeState(JsonView params, UpgradeProgress& progress) {
    if (params.Type() != Json::objectValue) return;
    Read(params["Progress"], progress.percent);
    Read(params["File"], progress.file);
    progress.state = kUpgradeStates.FromJson(params["State"]);
}

}  // namespace VELKOR
