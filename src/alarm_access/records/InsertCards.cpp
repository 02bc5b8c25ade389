#include <vector>

#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/records/Fingerprints.h"
#include "alarm_access/records/RecordCodecs.h"
#include "core/Transaction.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxTailSize = INT32_MAX;

// Cards of the current layout are taken as they are, so hosts need set no dwSize in them.
bool IsCurrentLayout(const RecordAccessControlCard& card) {
    return card.dwSize == 0 || card.dwSize == sizeof card;
}

}  // namespace

int CAccessFunMdl::InsertAccessControlCards(CDevice& device, int32_t count,
                                            const RecordAccessControlCard* cards, int32_t* recordNumbers,
                                            int waitMs) {
    if (count < 0 || (count > 0 && (!cards || !recordNumbers))) return VK_ERROR_INVALID_PARAM;
    const HostArray versionedCards(cards, count);

    Json::Value params;
    std::vector<uint8_t> tail;
    for (int32_t i = 0; i < count; ++i) {
        const bool current = IsCurrentLayout(cards[0]);
        if (!current && (i >= versionedCards.Capacity() || versionedCards.SizeOf(i) == 0)) {
            return VK_ERROR_INVALID_PARAM;
        }
        const RecordAccessControlCard card = current ? cards[i] : versionedCards.Load(i);
        const auto fingerprints = FingerprintsOf(card);
        if (!fingerprints || fingerprints->size() > kMaxTailSize - tail.size()) return VK_ERROR_INVALID_PARAM;
        params["record"].append(EncodeRecord(card));
        tail.insert(tail.end(), fingerprints->begin(), fingerprints->end());
    }
    params["length"] = static_cast<int32_t>(tail.size());

    JsonReqRes request("AccessCardManager.insertCards");
    request.SetParams(std::move(params));
    if (const int error = SendRequestSync(device, request, waitMs, tail)) return error;

    for (int32_t i = 0; i < count; ++i) recordNumbers[i] = request.GetResult()["recno"][i].AsInt();
    return VK_OK;
}

}  // namespace VELKOR
