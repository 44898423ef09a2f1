// What the runtime-free Windows binaries provide for themselves in place of
// a C runtime: the stack-protector guard and its per-process seed.
#ifndef DRIVER_PLATFORM_WIN_PLATFORM_H
#define DRIVER_PLATFORM_WIN_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Gives the guard a value of this process unless the loader gave it one
// already (Windows does, through the load configuration; Wine does not).
// Called before any function that checks the guard is on the stack.
void VelmoraSeedStackGuard(const void *image);

// Per-architecture entropy for the seed; needs no import, no heap.
uintptr_t VelmoraCookieEntropy(void);

#ifdef __cplusplus
}
#endif

#endif
