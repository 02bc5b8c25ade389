#include "alarm_access/records/RecordSet.h"

#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr NameTable kRecordSets({
    {"AccessControlCard", VK_RECORD_CARD},
    {"AccessControlCustomPassword", VK_RECORD_PASSWORD},
    {"AccessControlCardRec", VK_RECORD_CARD_REC},
    {"Holiday", VK_RECORD_HOLIDAY},
    {"VideoTalkContact", VK_RECORD_CONTACT},
    {"VideoTalkLog", VK_RECORD_CALL_LOG},
    {"RegistarUserState", VK_RECORD_REGISTRATION},
    {"Announcement", VK_RECORD_ANNOUNCEMENT},
    {"AlarmRecord", VK_RECORD_ALARM},
    {"AccessQRCode", VK_RECORD_QR_CODE},
});

}  // namespace

std::string_view RecordSetName(int32_t recordType) { return kRecordSets.NameOf(recordType); }

}  // namespace VELKOR
