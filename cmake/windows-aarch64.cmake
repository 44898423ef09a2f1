# Windows on ARM64: the same clang 16 and lld 16 as the other Windows trees,
# but Debian packages no aarch64 mingw-w64 runtime, libstdc++ or import
# libraries. Only the runtime-free DLLs build here: headers from
# mingw-w64-common, import libraries made from the .def files of
# driver/platform/win/imports, resources by llvm-windres.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-w64-mingw32)
set(llvm_bin /usr/lib/llvm-16/bin)
foreach(lang C CXX ASM)
  set(CMAKE_${lang}_COMPILER_TARGET ${triple})
endforeach()
set(CMAKE_C_COMPILER ${llvm_bin}/clang)
set(CMAKE_ASM_COMPILER ${llvm_bin}/clang)
set(CMAKE_CXX_COMPILER ${llvm_bin}/clang++)
set(CMAKE_RC_COMPILER ${llvm_bin}/llvm-windres)
set(CMAKE_DLLTOOL ${llvm_bin}/llvm-dlltool)
set(CMAKE_AR ${llvm_bin}/llvm-ar)
set(CMAKE_RANLIB ${llvm_bin}/llvm-ranlib)

# Without -nostdlibinc clang would take the build machine's Linux headers.
set(mingw_include /usr/share/mingw-w64/include)
set(CMAKE_C_FLAGS_INIT "-nostdlibinc -isystem ${mingw_include}")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
set(CMAKE_ASM_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
# commctrl.h and commctrl.rh define some styles twice: not ours to fix.
set(CMAKE_RC_FLAGS_INIT "--target=${triple} -I${mingw_include} --preprocessor-arg=-Wno-macro-redefined")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld")
# Only the libraries each DLL names: there is an import library for no other.
foreach(lang C CXX)
  set(CMAKE_${lang}_STANDARD_LIBRARIES "" CACHE STRING "")
endforeach()
# No runtime to link a test program with.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(VELMORA_DLLS_ONLY ON)
set(BUILD_TESTING OFF CACHE BOOL "No test program can be linked for this target")
