# The ARM64 tree makes the DLLs only, and nothing here can run them: they
# are read as the other DLLs are, and compared with the x64 tree's.
# Included by the top folder's CMakeLists.txt for that tree.
find_program(VELMORA_PDBUTIL NAMES llvm-pdbutil-16 llvm-pdbutil REQUIRED)
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(VELMORA_X64_TREE "${PROJECT_SOURCE_DIR}/build/win64" CACHE PATH "x64 tree the ARM64 DLLs are compared with")
enable_testing()
# The interpreter's path, not its target: CMake would run a target through
# the tree's emulator (Wine), which loses the exit status.
add_test(NAME windows_sdk_arm64_binaries
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/binary_check.py ${VELMORA_PDBUTIL} --arm64
          $<TARGET_FILE:velmoraj> ${VELMORA_X64_TREE}/driver/ljpeg/um/VELMORAJ.dll
          $<TARGET_FILE:velmoraz> ${VELMORA_X64_TREE}/driver/dchkfcs/VELMORAZ.dll)
