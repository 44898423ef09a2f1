// Programs keep the mingw-w64 runtime but carry the DLLs' guard, load
// configuration and CFG pointers. Their guard is seeded from the runtime's
// table of C initialisers (.CRT$XI*), which its start-up runs before main
// and before any constructor, so no protected frame is live at the change.
#include <windows.h>
#include "platform.h"

extern IMAGE_DOS_HEADER __ImageBase;

__attribute__((no_stack_protector)) static int __cdecl SeedStackGuard(void)
{
    VelmoraSeedStackGuard(&__ImageBase);
    return 0;
}

__attribute__((section(".CRT$XIB"),
               used)) static int(__cdecl *const s_seedStackGuard)(void) = SeedStackGuard;
