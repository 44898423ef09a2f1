# Windows cross builds, one toolchain for every architecture: clang 16 and
# lld 16 from Debian, with the mingw-w64 headers and import libraries. The
# DLLs link no C runtime (driver/platform/win); programs and tests keep the
# mingw-w64 runtime and GCC's libstdc++, taken from the mingw-w64 GCC
# installation (posix threads), which clang does not find by itself.
# Include with VELMORA_WINDOWS_ARCH set (x86_64, i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VELMORA_WINDOWS_ARCH})
set(triple ${VELMORA_WINDOWS_ARCH}-w64-mingw32)
# The versioned folder, so that clang finds lld 16 before an older ld.lld.
set(llvm_bin /usr/lib/llvm-16/bin)
foreach(lang C CXX ASM)
  set(CMAKE_${lang}_COMPILER ${llvm_bin}/clang)
  set(CMAKE_${lang}_COMPILER_TARGET ${triple})
endforeach()
set(CMAKE_CXX_COMPILER ${llvm_bin}/clang++)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_DLLTOOL ${triple}-dlltool)
set(CMAKE_AR ${llvm_bin}/llvm-ar)
set(CMAKE_RANLIB ${llvm_bin}/llvm-ranlib)

file(GLOB gcc_dir LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
if(NOT gcc_dir)
  message(FATAL_ERROR "no mingw-w64 GCC (posix threads) under /usr/lib/gcc/${triple}: install g++-mingw-w64")
endif()
list(GET gcc_dir 0 gcc_dir)
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem ${gcc_dir}/include/c++ -isystem ${gcc_dir}/include/c++/${triple} -isystem ${gcc_dir}/include/c++/backward")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gcc_dir}")
endforeach()
# libstdc++'s threads need winpthreads, which g++-posix adds by itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT} -lpthread")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
