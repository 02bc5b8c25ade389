// The handles that the control module keeps: firmware upgrades and low-rate wireless attachments.
#include "management/control/ControlFunMdl.h"
#include "management/upgrade/UpgradeHandle.h"
#include "management/wireless/WpanAttachment.h"

namespace VELKOR {
namespace {

// Outside the tables' locks, as an upgrade waits here for its thread.
template <class Handles>
void CloseAll(Handles handles) {
    for (const auto& handle : handles) handle->Close();
}

template <class Attachments>
void DetachAll(Attachments attachments) {
    for (const auto& attachment : attachments) attachment->Detach();
}

}  // namespace

int CControlFunMdl::Stop() {
    CloseAll(upgrades_.TakeAll());
    DetachAll(wpanAttachments_.TakeAll());
    return VK_OK;
}

int CControlFunMdl::ReleaseDevice(CDevice& device) {
    CloseAll(upgrades_.TakeAllOf(device));
    DetachAll(wpanAttachments_.TakeAllOf(device));
    return VK_OK;
}

}  // namespace VELKOR
