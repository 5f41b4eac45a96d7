# Cross-building binpal for s390x, a big-endian machine, with Debian's
# g++-s390x-linux-gnu, and running what it builds under qemu-user (Debian:
# qemu-user), so that CTest runs the tests on a byte order unlike the host's.
# binfmt is not assumed to be registered: the emulator is named.
#   cmake --preset s390x   (or -DCMAKE_TOOLCHAIN_FILE=cmake/s390x.cmake)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(cel s390x-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${cel}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${cel}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${cel})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BINPAL_QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR} NO_CMAKE_FIND_ROOT_PATH)
if(BINPAL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BINPAL_QEMU} -L /usr/${cel})
endif()
