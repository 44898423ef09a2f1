// The Windows routines VELMORAJ.dll imports, for the loader to bind them.
// They run between the DLL's instructions, so they are built with x18 kept
// free and call nothing of the C library, whose code may use x18.
#include <stddef.h>
#include <stdint.h>

uint32_t WinGetVersion(void)
{
    return 10;  // major version 10, so the DLL uses its TLS block
}

void *WinMemcpy(void *dst, const void *src, size_t n)
{
    volatile uint8_t *d = dst;
    const uint8_t *s = src;
    while (n--)
        *d++ = *s++;
    return dst;
}

void *WinMemset(void *dst, int value, size_t n)
{
    volatile uint8_t *d = dst;
    while (n--)
        *d++ = (uint8_t)value;
    return dst;
}
