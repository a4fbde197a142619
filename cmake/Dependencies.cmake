# PCRE2 and pugixml: Debian's packages natively, builds from Debian's sources for the
# Windows targets (the toolchain files put them on the search path).

find_path(PCRE2_INCLUDE_DIR pcre2.h REQUIRED)
find_library(PCRE2_8_LIBRARY NAMES pcre2-8 REQUIRED)
add_library(qv_pcre2 INTERFACE)
target_include_directories(qv_pcre2 SYSTEM INTERFACE ${PCRE2_INCLUDE_DIR})
target_link_libraries(qv_pcre2 INTERFACE ${PCRE2_8_LIBRARY})
target_compile_definitions(qv_pcre2 INTERFACE PCRE2_CODE_UNIT_WIDTH=8 $<$<BOOL:${WIN32}>:PCRE2_STATIC>)
add_library(qv::pcre2 ALIAS qv_pcre2)

find_package(pugixml REQUIRED CONFIG)

# GoogleTest from Debian's sources, built for every target alike.
set(QV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${QV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w)  # third-party code: its warnings are not ours to fix
endforeach()
