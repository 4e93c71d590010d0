# CMake toolchain file: 64-bit Windows programs built with Debian's mingw-w64
# (the posix thread model, which std::thread and Qt need).
#   cmake -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-w64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELKORIN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELKORIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELKORIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELKORIN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VELKORIN_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${VELKORIN_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# Libraries and headers come from the mingw sysroot and the cross-built
# toolchain (CMAKE_PREFIX_PATH); programs (moc, uic, rcc) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VELKORIN_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
