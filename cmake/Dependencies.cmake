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

# Scintilla, the output pane's editor control: the Windows targets only, its static library
# built from Debian's scite sources with the Win32 libraries its platform layer calls.
if(WIN32)
  find_path(SCINTILLA_INCLUDE_DIR Scintilla.h PATH_SUFFIXES scintilla REQUIRED)
  find_library(SCINTILLA_LIBRARY NAMES scintilla REQUIRED)
  add_library(qv_scintilla INTERFACE)
  target_include_directories(qv_scintilla SYSTEM INTERFACE ${SCINTILLA_INCLUDE_DIR})
  target_link_libraries(qv_scintilla INTERFACE ${SCINTILLA_LIBRARY} imm32 ole32 oleaut32 uuid msimg32 gdi32 user32)
  add_library(qv::scintilla ALIAS qv_scintilla)
  # The licences of the libraries linked into the program, shipped in its licence text:
  # scripts/setup.sh puts them beside the libraries it builds.
  get_filename_component(_qv_deps_prefix ${SCINTILLA_LIBRARY} DIRECTORY)
  get_filename_component(_qv_deps_prefix ${_qv_deps_prefix} DIRECTORY)
  set(QV_LICENSE_SCINTILLA ${_qv_deps_prefix}/share/licenses/scintilla/License.txt)
  set(QV_LICENSE_PCRE2 ${_qv_deps_prefix}/share/licenses/pcre2/LICENCE)
  set(QV_LICENSE_PUGIXML ${_qv_deps_prefix}/share/licenses/pugixml/LICENSE.md)
  foreach(_qv_license ${QV_LICENSE_SCINTILLA} ${QV_LICENSE_PCRE2} ${QV_LICENSE_PUGIXML})
    if(NOT EXISTS ${_qv_license})
      message(FATAL_ERROR "${_qv_license} is missing: run scripts/setup.sh")
    endif()
  endforeach()
endif()

# GoogleTest from Debian's sources, built for every target alike.
set(QV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${QV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w)  # third-party code: its warnings are not ours to fix
endforeach()
