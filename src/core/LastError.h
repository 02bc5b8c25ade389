#pragma once

namespace VELKOR {

// The code of the calling thread's last failed call. Success never clears it.
class CLastError {
public:
    static void SetLastError(int code) { code_ = code; }
    static int GetLastError() { return code_; }

private:
    static inline thread_local int code_ = 0;
};

}  // namespace VELKOR
