#include "RTP/render/RenderManagerMdl.h"

#include <velkor/errors.h>

namespace VELKOR {

int CRenderManagerMdl::Stop() {
    std::vector<Entry> entries;  // destroyed after the lock is released, as closing waits for callbacks
    std::scoped_lock lock(mutex_);
    entries.swap(entries_);
    return VK_OK;
}

std::shared_ptr<CVideoRender> CRenderManagerMdl::GetRender(Window window) {
    if (!window) return nullptr;
    std::scoped_lock lock(mutex_);
    for (Entry& entry : entries_) {
        if (entry.isFree && entry.render->SetWindow(window)) {
            entry.isFree = false;
            return entry.render;
        }
    }
    entries_.push_back({.render = std::make_shared<CVideoRender>(library_, window)});
    return entries_.back().render;
}

void CRenderManagerMdl::ReleaseRender(const std::shared_ptr<CVideoRender>& render) {
    std::scoped_lock lock(mutex_);
    for (Entry& entry : entries_) {
        if (entry.render == render) entry.isFree = true;
    }
}

}  // namespace VELKOR
