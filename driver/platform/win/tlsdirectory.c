// The image's TLS directory, which a C runtime would otherwise bring. The
// loader copies .tls (from _tls_start to _tls_end, the linker sorting the
// .tls$ groups between them) into each thread's block and stores the
// image's slot in _tls_index. No callbacks: nothing runs at thread start.
#include <windows.h>

ULONG _tls_index;

__attribute__((section(".tls"))) char _tls_start;
__attribute__((section(".tls$ZZZ"))) char _tls_end;

static PIMAGE_TLS_CALLBACK const s_noCallbacks[1] = {0};

// The linker finds the directory by this name.
extern const IMAGE_TLS_DIRECTORY _tls_used;
const IMAGE_TLS_DIRECTORY _tls_used = {
    (ULONG_PTR)&_tls_start,
    (ULONG_PTR)&_tls_end,
    (ULONG_PTR)&_tls_index,
    (ULONG_PTR)s_noCallbacks,
    0,
    0,
};
