#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "RTP/render/PlayLibrary.h"
#include "RTP/render/VideoRender.h"
#include "core/FunMdl.h"

namespace VELKOR {

// Owns every render and lends them out. Thread-safe.
class CRenderManagerMdl : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Forgets every render. One that is still borrowed lives on until its borrower lets go of it.
    int Stop() override;

    // A closed render that is bound to `window`; null when the window is null. Pass NoWindow() for a render
    // that shows nothing.
    std::shared_ptr<CVideoRender> GetRender(Window window);

    // Lets the next borrower have the render, once it is closed. Ignores null and strangers.
    void ReleaseRender(const std::shared_ptr<CVideoRender>& render);

private:
    struct Entry {
        std::shared_ptr<CVideoRender> render;
        bool isFree = false;
    };

    CPlayLibrary library_;
    std::mutex mutex_;  // guards entries_
    std::vector<Entry> entries_;
};

}  // namespace VELKOR
