#include "foundation/Referable.h"

namespace QZTools {

void IReferable::Release() const {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace QZTools
