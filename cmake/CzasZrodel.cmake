# One time for everything CPack writes into a package (member times in the
# .deb and the zip): the last commit's, so that two builds of one commit are
# byte for byte the same, whenever and wherever they are made. Outside git
# (a source archive) it is CMakeLists.txt's modification time, which an
# archive keeps. A SOURCE_DATE_EPOCH already set by whoever builds wins.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(binpal_czas $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE binpal_czas OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE binpal_git ERROR_QUIET)
  endif()
  if(NOT GIT_FOUND OR NOT binpal_git EQUAL 0 OR binpal_czas STREQUAL "")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt binpal_czas "%s" UTC)
  endif()
endif()
file(WRITE ${PROJECT_BINARY_DIR}/CPackCzas.cmake "set(ENV{SOURCE_DATE_EPOCH} ${binpal_czas})\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackCzas.cmake)
