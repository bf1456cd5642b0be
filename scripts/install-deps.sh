#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Pagewright needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-webengine-dev libqt6webenginecore6-bin fonts-dejavu-core
  desktop-file-utils appstream shared-mime-info
  libqt6svg6 libxcb1-dev
  chromium
  # The display tests and the pictures: a virtual X server with a window
  # manager, the accessibility bus, and the tools that look from outside.
  python3
  xvfb xauth openbox wmctrl x11-utils dbus-x11 at-spi2-core python3-pyatspi imagemagick
  # The Debian package (scripts/build-deb.sh) and its test: CPack's
  # dependency look-up (dpkg-shlibdeps, file), lintian, and GLib's D-Bus for
  # the notification area the test stands in for.
  dpkg-dev file lintian python3-gi
)
# Node and npm validate the Kubernetes manifests (scripts/validate-kubernetes.sh);
# a Node installed another way serves as well.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  PACKAGES+=(nodejs npm)
fi
if [ "${PAGEWRIGHT_WITH_FUZZ:-0}" = 1 ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
