// A DLL linked like the shipped ones (no runtime, the same hardening), with
// the two faults the hardening must stop: a smashed stack cookie and an
// indirect call to an address that is no call target.
#include <stdint.h>
#include <windows.h>

extern uintptr_t __stack_chk_guard;
extern IMAGE_DOS_HEADER __ImageBase;
#if defined(__i386__)
extern void *__guard_check_icall_fptr;
#define GUARD_ROUTINE __guard_check_icall_fptr
#else
extern void *__guard_dispatch_icall_fptr;
#define GUARD_ROUTINE __guard_dispatch_icall_fptr
#endif

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    (void)hInstance, (void)dwReason, (void)pReserved;
    return TRUE;
}

__declspec(dllexport) uintptr_t WINAPI ProbeGuard(void)
{
    return __stack_chk_guard;
}

// Writes n bytes into a 16-byte buffer: more overwrite the cookie.
__declspec(dllexport) int WINAPI ProbeSmash(int n)
{
    char buf[16];
    volatile char *p = buf;
    for (int i = 0; i < n; i++)
        p[i] = 'A';
    return p[0];
}

// Whether a loader replaced the image's default CFG routine (which lies in
// the image) by an enforcing one of the system.
__declspec(dllexport) BOOL WINAPI ProbeCfgEnforced(void)
{
    const char *base = (const char *)&__ImageBase;
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + __ImageBase.e_lfanew);
    const char *routine = (const char *)GUARD_ROUTINE;
    return routine < base || routine >= base + nt->OptionalHeader.SizeOfImage;
}

static __attribute__((noinline)) int Target(void)
{
    return 1;
}

// One byte into a function: never a valid target.
__declspec(dllexport) int WINAPI ProbeCallNonTarget(void)
{
    volatile uintptr_t address = (uintptr_t)&Target + 1;
    return ((int (*)(void))address)();
}
