/* Starting and stopping the library, its settings, its log and the last error. */
#ifndef VELKOR_LIBRARY_H
#define VELKOR_LIBRARY_H

#include <velkor/base.h>

/* Returns the library's version as 0xMMmm0000. Does not block and cannot fail. */
VK_API uint32_t VK_GetSDKVersion(void);

#endif
