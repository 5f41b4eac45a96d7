# Cross-building binpal for 64-bit Windows with MinGW-w64 (Debian:
# g++-mingw-w64-x86-64-posix), and running what it builds under Wine (Debian:
# wine64), so that CTest runs the Windows test programs here.
#   cmake --preset windows   (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${mingw}-gcc-posix ${mingw}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${mingw}-g++-posix ${mingw}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine's own program: the `wine` wrapper adds lines of its own to standard
# error. Its prefix lives in the build tree, and says nothing but errors.
# Wine spells Windows file names in the Unix locale's character set, so the
# tests' names with Polish letters need a UTF-8 one, whatever the caller's.
find_program(BINPAL_WINE NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(BINPAL_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(BINPAL_WINE)
  set(BINPAL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${BINPAL_WINEPREFIX} WINEDEBUG=-all
      LC_ALL=C.UTF-8 ${BINPAL_WINE})
endif()
