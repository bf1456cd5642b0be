#!/usr/bin/env bash
# Builds the Debian package pagewright_<version>_<arch>.deb and prints its path.
#
#   bash scripts/build-deb.sh
#       installs what building needs, configures a Release build for packaging
#       in build-deb/ (prefix /usr, the hardening flags of dpkg-buildflags, no
#       tests or benchmarks), builds it, packages it and puts the package into
#       build/. Then: sudo apt install ./build/pagewright_*.deb
#   bash scripts/build-deb.sh --from-build DIR [--output DIR]
#       packages the tree DIR as it is built (no configure, no build); the
#       package test uses this to package the tree it tests.
#
# --output DIR puts the package there instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"

from_build=""
output="$source_dir/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --from-build) from_build="$(cd "$2" && pwd)"; shift 2 ;;
    --output) mkdir -p "$2"; output="$(cd "$2" && pwd)"; shift 2 ;;
    *) echo "usage: $0 [--from-build DIR] [--output DIR]" >&2; exit 1 ;;
  esac
done

if [ -z "$from_build" ]; then
  bash scripts/install-deps.sh
  tree="$source_dir/build-deb"
  # The flags Debian builds its packages with (fortified functions, stack
  # protector, read-only relocations bound at start), read by CMake when it
  # first configures; without -g, since the package's programs are stripped.
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  CXXFLAGS="$CPPFLAGS $CXXFLAGS"
  export CXXFLAGS="${CXXFLAGS//-g /}" LDFLAGS
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DPAGEWRIGHT_BUILD_TESTS=OFF -DPAGEWRIGHT_BUILD_BENCH=OFF >/dev/null
  cmake --build "$tree"
else
  tree="$from_build"
fi

# CPack stages the installation inside its package folder; a folder of our own
# keeps the tree's earlier packages and the output folder apart.
staging="$tree/_pagewright_deb"
rm -rf "$staging"
mkdir -p "$staging" "$output"
(cd "$tree" && cpack -G DEB -B "$staging" --config CPackConfig.cmake >"$staging/cpack.log" 2>&1) || {
  cat "$staging/cpack.log" >&2
  exit 1
}
shopt -s nullglob
packages=("$staging"/pagewright_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  cat "$staging/cpack.log" >&2
  echo "build-deb.sh: expected one pagewright_*.deb from cpack, found ${#packages[@]}" >&2
  exit 1
fi
name="$(basename "${packages[0]}")"
# Older packages of other versions would match the README's pagewright_*.deb too.
rm -f "$output"/pagewright_*.deb
mv "${packages[0]}" "$output/$name"
rm -rf "$staging"
echo "$output/$name"
