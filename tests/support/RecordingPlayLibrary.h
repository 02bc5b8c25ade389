#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "RTP/render/PlayLibrary.h"

namespace velkor_test {

// Takes the place of the play library while it lives, and writes down every call. Calls succeed unless they
// are told to fail. Only one may exist at a time; it must outlive the renders that were opened on it.
class RecordingPlayLibrary {
public:
    RecordingPlayLibrary();
    ~RecordingPlayLibrary();

    // Entry points are named without their "PLAY_".
    void Refuse(const std::string& entryPoint, bool refuse = true);
    // For removing an entry point, before it is used.
    VELKOR::PlayEntryPoints& EntryPoints() { return entryPoints_; }

    // Such as "SetVolume(32, 65535)": numbers and texts as they are, other pointers as "*" or "null".
    std::vector<std::string> Calls() const;
    // The same, and forgets them.
    std::vector<std::string> TakeCalls();

    // What was fed to a port, a string for each call.
    std::vector<std::string> Input(int32_t port) const;

    // Plays the microphone, on the calling thread. False unless capture is open.
    bool Capture(std::string_view samples);

    // What a render has registered, for the test to call.
    struct Callbacks {
        VELKOR::PlayDisplayCallback display = nullptr;
        VELKOR::PlayAudioCallback audio = nullptr;
        VELKOR::PlayDemuxCallback demux = nullptr;
        VELKOR::PlayDecodeCallback decode = nullptr;
        VELKOR::PlayDrawCallback draw = nullptr;
        void* user = nullptr;
    };
    Callbacks CallbacksOf(int32_t port);

private:
    friend struct PlayRecorder;

    VELKOR::PlayEntryPoints entryPoints_;

    mutable std::mutex mutex_;  // guards everything below
    std::vector<std::string> calls_;
    std::set<std::string> refused_;
    std::map<int32_t, std::vector<std::string>> input_;
    std::map<int32_t, Callbacks> callbacks_;
    VELKOR::PlayCaptureCallback capture_ = nullptr;
    void* captureUser_ = nullptr;
};

}  // namespace velkor_test
