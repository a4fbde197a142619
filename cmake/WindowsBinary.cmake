# Windows executables carry the application manifest (common controls v6, per-monitor
# DPI awareness, asInvoker). Programs with a wide entry point also get -municode.

set(QV_MANIFEST_RC ${CMAKE_BINARY_DIR}/quorvex_manifest.rc)
if(WIN32)
  enable_language(RC)
  file(WRITE ${QV_MANIFEST_RC} "1 24 \"${CMAKE_SOURCE_DIR}/cmake/quorvex.manifest\"\n")
endif()

function(qv_windows_binary target)
  cmake_parse_arguments(ARG "UNICODE_ENTRY" "" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  target_sources(${target} PRIVATE ${QV_MANIFEST_RC})
  if(ARG_UNICODE_ENTRY)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

# Cross-compiled tests run under Wine in a prefix shared by the Windows builds.
if(CMAKE_CROSSCOMPILING AND WIN32)
  cmake_path(GET CMAKE_BINARY_DIR PARENT_PATH _qv_build_root)
  set(QV_WINEPREFIX "${_qv_build_root}/wineprefix" CACHE PATH "Wine prefix for the Windows tests")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/cmake/wine-run.sh;${QV_WINEPREFIX}")
endif()
