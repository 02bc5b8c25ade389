#pragma once

namespace VELKOR {

// The code of the calling thread's last failed call. Success never clears it.
class CLastError {
public:
    // Answers 0, the result of a call that reports its failure only through the last error.
    static int SetLastError(int code) {
        code_ = code;
        return 0;
    }
    static int GetLastError() { return code_; }

private:
    static inline thread_local int code_ = 0;
};

}  // namespace VELKOR
