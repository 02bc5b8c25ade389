#include "RTP/render/PlayLibrary.h"

#include <filesystem>

#include "foundation/Log.h"

namespace VELKOR {
namespace {

std::atomic<const PlayEntryPoints*> substitute = nullptr;

// Absolute, since the host may change its directory before the file is loaded. Empty when unknown.
std::string PathBesideThisLibrary(const std::string& fileName) {
    const std::string directory = platform::OwnDirectory();
    if (directory.empty()) return {};
    std::error_code ignored;
    return std::filesystem::absolute(std::filesystem::path(directory) / fileName, ignored);
}

}  // namespace

CPlayLibrary::CPlayLibrary(std::string fileName)
    : fileName_(std::move(fileName)), besideThisLibrary_(PathBesideThisLibrary(fileName_)) {}

const PlayEntryPoints& CPlayLibrary::EntryPoints() {
    if (const PlayEntryPoints* entryPoints = substitute) return *entryPoints;
    std::call_once(loadOnce_, [this] { Load(); });
    return entryPoints_;
}

bool CPlayLibrary::IsInUse() const { return inUse_ || substitute; }

void CPlayLibrary::Load() {
    DebugPrint(">>>>> Load vistrel.dll dynamically.\n");
    std::string besideReason;
    std::string systemReason;
    library_ = platform::Library::Load(besideThisLibrary_, &besideReason);
    if (!library_) library_ = platform::Library::Load(fileName_, &systemReason);
    if (!library_) {
        LOG_ERROR("No play library: %s; %s", besideReason.c_str(), systemReason.c_str());
        return;
    }
#define VELKOR_BIND(name) library_.Bind("PLAY_" #name, entryPoints_.name);
    VELKOR_PLAY_ENTRY_POINTS(VELKOR_BIND)
#undef VELKOR_BIND
    inUse_ = true;
}

std::optional<int32_t> CPlayLibrary::AllocPlayPort() {
    std::scoped_lock lock(portMutex_);
    for (int32_t index = 0; index < kPlayPortCount; ++index) {
        if (portsTaken_[index]) continue;
        portsTaken_[index] = true;
        return kFirstPlayPort + index;
    }
    return std::nullopt;
}

void CPlayLibrary::FreePlayPort(int32_t port) {
    if (port < kFirstPlayPort || port >= kFirstPlayPort + kPlayPortCount) return;
    std::scoped_lock lock(portMutex_);
    portsTaken_[port - kFirstPlayPort] = false;
}

void CPlayLibrary::Substitute(const PlayEntryPoints* entryPoints) { substitute = entryPoints; }

}  // namespace VELKOR
