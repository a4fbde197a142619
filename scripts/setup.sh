#!/usr/bin/env bash
# Prepares a Debian 12 machine (as root) to build and test every target.
# Safe to run again: each step checks whether its work is already done.
set -euo pipefail

DEPS_CACHE=${QUORVEX_DEPS_CACHE:-/var/cache/quorvex-deps}
export DEBIAN_FRONTEND=noninteractive

# --native: only what the Linux build needs (the run command); default: everything.
native_only=false
[ "${1:-}" = "--native" ] && native_only=true

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  libpcre2-dev libpugixml-dev googletest coreutils libssl-dev zlib1g-dev libbenchmark-dev libgcrypt20-dev libdeflate-dev
)
$native_only || packages+=(
  dpkg-dev g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64 wine32:i386 fonts-wine xvfb xauth
  clang libclang-rt-14-dev rhash cksfv fp-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

$native_only && exit 0

# The Windows builds link PCRE2 and pugixml built from Debian's own sources, so both
# platforms use the same library versions. PCRE2 with its JIT compiler, as Debian builds
# it: the queue search compiles every expression with it (3 to 4 times faster under Wine).
src_list=/etc/apt/sources.list.d/quorvex-src.sources
if [ ! -f "$src_list" ]; then
  cat >"$src_list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt-get update -qq
fi

mkdir -p "$DEPS_CACHE/src"

# Scintilla's version is pinned: the pane relies on its messages and drawing.
scite_version=5.3.3-1

fetch_source() { # package [debian-version] -> prints the unpacked source folder
  local pkg=$1 spec=$1${2:+=$2} folder="$1-${2:+${2%-*}}*" dir
  dir=$(find "$DEPS_CACHE/src" -maxdepth 1 -type d -name "$folder" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$DEPS_CACHE/src" && apt-get source -qq "$spec" >/dev/null 2>&1) || {
      apt-get update -qq && (cd "$DEPS_CACHE/src" && apt-get source -qq "$spec" >/dev/null)
    }
    dir=$(find "$DEPS_CACHE/src" -maxdepth 1 -type d -name "$folder" | head -n 1)
  fi
  echo "$dir"
}

build_for_mingw() { # name source-dir triple extra-cmake-args...
  local name=$1 src=$2 triple=$3; shift 3
  local prefix="$DEPS_CACHE/$triple"
  # The stamp names the options too, so that a change of them builds the library again.
  local stamp="$prefix/.$name-$(basename "$src")-$(printf '%s\n' "$@" | md5sum | cut -c1-8)"
  [ -f "$stamp" ] && return 0
  echo "setup: building $name for $triple"
  local bdir="$DEPS_CACHE/build/$name-$triple"
  rm -rf "$bdir"
  cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_CXX_COMPILER="$triple-g++-posix" \
    -DCMAKE_RC_COMPILER="$triple-windres" \
    -DCMAKE_FIND_ROOT_PATH="/usr/$triple" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$bdir" >/dev/null
  cmake --install "$bdir" >/dev/null
  rm -rf "$bdir"
  touch "$stamp"
}

# Scintilla (the output pane's editor control) comes from the scite source package, whose
# original tarball carries it with its Win32 platform layer. Only the static library is
# built, with its own makefile: the pane styles its text itself, so Lexilla is not needed.
build_scintilla_for_mingw() { # source-dir triple
  local src=$1/scintilla triple=$2
  local prefix="$DEPS_CACHE/$triple"
  local stamp="$prefix/.scintilla-$(basename "$1")"
  [ -f "$stamp" ] && return 0
  echo "setup: building scintilla for $triple"
  local bdir="$DEPS_CACHE/build/scintilla-$triple"
  rm -rf "$bdir" && mkdir -p "$bdir" && cp -r "$src/." "$bdir"
  make -s -C "$bdir/win32" -j"$(nproc)" CXX="$triple-g++-posix" AR="$triple-ar" \
    RANLIB="$triple-ranlib" WARNINGS= ../bin/libscintilla.a >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include/scintilla" "$prefix/share/licenses/scintilla"
  cp "$bdir/bin/libscintilla.a" "$prefix/lib/"
  cp "$bdir"/include/*.h "$prefix/include/scintilla/"
  cp "$bdir/License.txt" "$prefix/share/licenses/scintilla/"
  rm -rf "$bdir"
  touch "$stamp"
}

pcre2_src=$(fetch_source pcre2)
pugixml_src=$(fetch_source pugixml)
scite_src=$(fetch_source scite "$scite_version")
for triple in i686-w64-mingw32 x86_64-w64-mingw32; do
  build_for_mingw pcre2 "$pcre2_src" "$triple" \
    -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_BUILD_TESTS=OFF \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_STATIC_PIC=ON -DPCRE2_SUPPORT_JIT=ON
  build_for_mingw pugixml "$pugixml_src" "$triple" -DPUGIXML_BUILD_TESTS=OFF
  build_scintilla_for_mingw "$scite_src" "$triple"
  # The licences of what the program links, for the licence text it ships.
  for license in pcre2:"$pcre2_src/LICENCE" pugixml:"$pugixml_src/LICENSE.md"; do
    install -D -m 644 "${license#*:}" "$DEPS_CACHE/$triple/share/licenses/${license%%:*}/$(basename "${license#*:}")"
  done
done
echo "setup: ready (Windows libraries in $DEPS_CACHE)"
