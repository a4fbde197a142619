# Cross build for x86_64 Windows with Debian's mingw-w64 (posix thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QV_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QV_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QV_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QV_TRIPLE}-windres)

# Libraries built by scripts/setup.sh from Debian's sources.
if(DEFINED ENV{QUORVEX_DEPS_CACHE})
  set(QV_DEPS_CACHE $ENV{QUORVEX_DEPS_CACHE})
else()
  set(QV_DEPS_CACHE /var/cache/quorvex-deps)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${QV_TRIPLE} ${QV_DEPS_CACHE}/${QV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
