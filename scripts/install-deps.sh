#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Pagewright needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-webengine-dev libqt6webenginecore6-bin fonts-dejavu-core
  # Qt's own texts (dialog buttons, file dialogs) in the interface languages.
  qt6-translations-l10n
  desktop-file-utils appstream shared-mime-info
  libqt6svg6 libxcb1-dev
  chromium
  # The local markup checker (the jar comes from npm, below) runs on Java.
  default-jre-headless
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

# The local markup checker's jar: npm package vnu-jar at the version that
# scripts/vnu-jar/package-lock.json pins (checked against its hash). Its
# install script, which would download a Java of its own, is not run: Debian's
# Java runs it. The build copies the jar into its data folder.
install_checker_jar() {
  local tool
  tool="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/vnu-jar"
  if [ ! -f "$tool/node_modules/vnu-jar/build/dist/vnu.jar" ]; then
    (cd "$tool" && npm ci --ignore-scripts --silent --no-audit --no-fund)
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_checker_jar
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_checker_jar
