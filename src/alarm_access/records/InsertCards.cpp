#include <optional>
#include <vector>

#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/records/Fingerprints.h"
#include "alarm_access/records/RecordCodecs.h"
#include "alarm_access/records/RecordSet.h"
#include "core/Transaction.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxTailSize = INT32_MAX;

// Card i of the host's array, read as the record updater reads a card, so that one card sends the same record
// either way. The cards lie as far apart as the first one's dwSize says. When that is 0 they are of this
// version, and then a card without a size is one of this version whose host set no size in it at all.
std::optional<RecordAccessControlCard> ReadCard(const RecordAccessControlCard* cards, int32_t i) {
    if (cards[0].dwSize != 0) {
        const HostArray<const RecordAccessControlCard> array(cards, i + 1);
        if (i >= array.Capacity() || array.SizeOf(i) == 0) return std::nullopt;
        static_assert(kWholeTimes<RecordAccessControlCard>.empty(), "then the copy of the card is all of it");
        return array.Load(i);
    }
    RecordAccessControlCard card = cards[i];
    SizeUnsizedMembers(card);
    return WorkingRecord(card);
}

}  // namespace

int CAccessFunMdl::InsertAccessControlCards(CDevice& device, int32_t count,
                                            const RecordAccessControlCard* cards, int32_t* recordNumbers,
                                            int waitMs) {
    if (count < 0 || (count > 0 && (!cards || !recordNumbers))) return VK_ERROR_INVALID_PARAM;

    Json::Value params;
    std::vector<uint8_t> tail;
    for (int32_t i = 0; i < count; ++i) {
        const auto card = ReadCard(cards, i);
        if (!card) return VK_ERROR_INVALID_PARAM;
        const auto fingerprints = FingerprintsOf(*card);
        if (!fingerprints || fingerprints->size() > kMaxTailSize - tail.size()) return VK_ERROR_INVALID_PARAM;
        params["record"].append(EncodeRecord(*card));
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
