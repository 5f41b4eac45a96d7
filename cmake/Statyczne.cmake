# BINPAL_STATIC: binpal linked with no dynamic loader at start-up, which
# would spend more than the whole count resolving the C++ runtime's symbols.
# Where -static-pie works the static binary keeps its address-space
# randomisation; elsewhere it is a plain static link, and where the
# toolchain links nothing statically (Apple's linker, for one) binpal links
# dynamically, saying so. Windows programs are static already (see
# Utwardzenie.cmake).
#
#   binpal_link_static(target)

include(CheckLinkerFlag)

function(binpal_link_static target)
  if(NOT BINPAL_STATIC OR WIN32)
    return()
  endif()
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    check_linker_flag(CXX -static-pie BINPAL_HAS_STATIC_PIE)
  endif()
  if(BINPAL_HAS_STATIC_PIE)
    set(flag -static-pie)
  else()
    check_linker_flag(CXX -static BINPAL_HAS_STATIC)
    if(NOT BINPAL_HAS_STATIC)
      message(STATUS "BINPAL_STATIC: this toolchain links nothing statically; binpal links dynamically")
      return()
    endif()
    set(flag -static)
    message(STATUS "Hardening: -static-pie does not work with this toolchain; the static binary is not position-independent")
  endif()
  # Last on the line, after CMake's own -pie, which would otherwise make it a
  # dynamic link again.
  target_link_libraries(${target} PRIVATE ${flag})
endfunction()
