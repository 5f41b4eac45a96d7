# The hardening that Debian gives every binary (dpkg-buildflags with
# hardening=+all), plus stack-clash protection. Each flag is
# used only where this compiler and linker take it; a status line names any
# that is left out. Sets up the interface library binpal_hardening; the
# choice of a static link is cmake/Statyczne.cmake's.

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

add_library(binpal_hardening INTERFACE)

function(binpal_left_out what)
  message(STATUS "Hardening: ${what} does not work with this toolchain; left out")
endfunction()

# Links with `flag` (as the linker spells it) where a test link takes it.
function(binpal_link_flag flag)
  string(MAKE_C_IDENTIFIER "BINPAL_HAS_LINK${flag}" var)
  check_linker_flag(CXX "LINKER:${flag}" ${var})
  if(${var})
    target_link_options(binpal_hardening INTERFACE "LINKER:${flag}")
  else()
    binpal_left_out("${flag}")
  endif()
endfunction()

# Windows programs are linked statically (see below), and the checks link
# as they will. Windows probes every stack allocation larger than a page on
# its own, so there is no stack-clash flag to add (and MinGW-w64's GCC 12
# fails on it).
if(WIN32)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  set(protector_flags -fstack-protector-strong)
else()
  set(protector_flags -fstack-protector-strong -fstack-clash-protection)
endif()
foreach(flag ${protector_flags})
  string(MAKE_C_IDENTIFIER "BINPAL_HAS${flag}" var)
  check_cxx_compiler_flag(${flag} ${var})
  if(${var})
    target_compile_options(binpal_hardening INTERFACE ${flag})
    # MinGW-w64's run-time support for the protector lives in libssp, which
    # the driver adds only when it links with the flag.
    if(WIN32)
      target_link_options(binpal_hardening INTERFACE ${flag})
    endif()
  else()
    binpal_left_out(${flag})
  endif()
endforeach()

# Fortified library calls need the optimiser, and would only get in the way
# of the sanitizers' own checks. A toolchain that sets its own level is
# brought to Debian's.
if(NOT BINPAL_SANITIZE)
  set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2")
  check_cxx_source_compiles([[
    #include <cstring>
    int main(int argc, char** argv) {
        char b[8];
        std::memcpy(b, argv[0], static_cast<unsigned>(argc) % sizeof b);
        return b[0];
    }]] BINPAL_HAS_FORTIFY)
  unset(CMAKE_REQUIRED_FLAGS)
  if(BINPAL_HAS_FORTIFY)
    target_compile_options(binpal_hardening INTERFACE
                           $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  else()
    binpal_left_out(-D_FORTIFY_SOURCE=2)
  endif()
endif()

if(WIN32)
  # PE has no RELRO or PIE. Its counterparts are address-space randomisation
  # (high-entropy where 64-bit) and a non-executable heap and stack. A link
  # check alone would mislead here: -static-pie links but then needs
  # libstdc++-6.dll, and the stack protector pulls in libssp-0.dll unless the
  # link is static. So every program is linked statically, needing no DLL
  # beyond Windows' own.
  foreach(flag --dynamicbase --nxcompat --high-entropy-va)
    binpal_link_flag(${flag})
  endforeach()
  target_link_options(binpal_hardening INTERFACE -static)
  return()
endif()

check_pie_supported(LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  binpal_left_out("a position-independent executable")
endif()

foreach(flag -z,relro -z,now -z,noexecstack)
  binpal_link_flag(${flag})
endforeach()
