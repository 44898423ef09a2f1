// Assembler helpers shared by the platform files: C symbol names (i686
// prefixes an underscore) and pointer-sized data.
#ifndef DRIVER_PLATFORM_WIN_ASM_H
#define DRIVER_PLATFORM_WIN_ASM_H

#if defined(__i386__)
#define SYM(name) _##name
#define PTR .long
#define PTR_ALIGN 2
#else
#define SYM(name) name
#define PTR .quad
#define PTR_ALIGN 3
#endif

#endif
