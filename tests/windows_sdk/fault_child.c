// Runs one fault of fault_probe.dll in a process of its own:
//   fault_child guard | smash | cfg
// guard prints the stack guard; smash and cfg print "returned" if the fault
// did not end the process; cfg exits with 77 where no loader enforces CFG.
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char **argv)
{
    HMODULE probe = LoadLibraryA("fault_probe.dll");
    if (!probe || argc != 2)
        return 2;
    if (!strcmp(argv[1], "guard")) {
        uintptr_t(WINAPI * guard)(void) =
            (uintptr_t(WINAPI *)(void))GetProcAddress(probe, "ProbeGuard");
        printf("%llx\n", (unsigned long long)guard());
        return 0;
    }
    if (!strcmp(argv[1], "smash")) {
        int(WINAPI * smash)(int) = (int(WINAPI *)(int))GetProcAddress(probe, "ProbeSmash");
        smash(8);
        printf("8 bytes fit\n");
        fflush(stdout);
        smash(64);
    } else {
        BOOL(WINAPI * enforced)
        (void) = (BOOL(WINAPI *)(void))GetProcAddress(probe, "ProbeCfgEnforced");
        if (!enforced())
            return 77;
        ((int(WINAPI *)(void))GetProcAddress(probe, "ProbeCallNonTarget"))();
    }
    printf("returned\n");
    return 0;
}
