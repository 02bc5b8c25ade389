/* Pins the size of every structure of the interface on a 32-bit target. The build compiles this file with
 * -m32 -fsyntax-only. */
#include <velkor/velkor.h>

#define STRUCTURE(type, bytes) _Static_assert(sizeof(type) == (bytes), #type " has changed its layout");
#include "StructureList.h"
#undef STRUCTURE
