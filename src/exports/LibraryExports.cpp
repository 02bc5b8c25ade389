#include <velkor/library.h>

uint32_t VK_GetSDKVersion() { return 0x3040000; }
