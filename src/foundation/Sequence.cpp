#include "foundation/Sequence.h"

namespace VELKOR {

int32_t NextSequenceId() {
    static constinit SequenceCounter counter(0x7FFFF0);
    return static_cast<int32_t>(counter.Next());
}

uint32_t NextLongSequenceId() {
    static constinit SequenceCounter counter(0xFFFFFFFE);
    return counter.Next();
}

}  // namespace VELKOR
