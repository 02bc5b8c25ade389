/* Pins the size of every structure of the interface on a 32-bit target, which fixes its members' order and
 * width. The build compiles this file with -m32 -fsyntax-only. */
#include <velkor/velkor.h>

#define SIZE(type, bytes) _Static_assert(sizeof(type) == (bytes), #type " has changed its layout")

/* base.h */
SIZE(NetTime, 32);
