// Entry point of the runtime-free DLLs. The loader calls it in place of a C
// runtime's start-up: on attach it seeds the stack-protector guard before
// any protected function runs, then hands every notification to the
// library's own DllMain. Nothing else happens at load: no heap, no TLS
// callbacks, no constructors (the DLLs hold none).
#include <windows.h>
#include "platform.h"

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved);

// The guard changes here, so this frame must not hold a copy of it.
__attribute__((no_stack_protector)) BOOL WINAPI DllMainCRTStartup(HINSTANCE hInstance,
                                                                  DWORD dwReason, LPVOID pReserved)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        VelmoraSeedStackGuard(hInstance);
    return DllMain(hInstance, dwReason, pReserved);
}
