#!/usr/bin/env bash
# Re-fetches the chart library of the monitoring page from npm and copies the
# files the page loads, with their licences, into share/Monitoring/. Bump a
# version below, run this once and commit the changed files (the build and CI
# use the copies in share/Monitoring/ and need no npm).
#
#   scripts/fetch-chart-library.sh
set -euo pipefail

FLOT_VERSION=4.2.6
JQUERY_VERSION=3.7.1

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="$root/share/Monitoring"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$work"
npm pack --silent "flot@$FLOT_VERSION" "jquery@$JQUERY_VERSION" >/dev/null
mkdir flot jquery
tar -xzf "flot-$FLOT_VERSION.tgz" -C flot
tar -xzf "jquery-$JQUERY_VERSION.tgz" -C jquery

mkdir -p "$target"
# flot's dist/es5/jquery.flot.js bundles the core with its plugins (time axis,
# hover, legend, ...), already minified.
# The map it names is not shipped: drop the reference to it.
sed '/^\/\/# sourceMappingURL=/d' flot/package/dist/es5/jquery.flot.js >"$target/jquery.flot.js"
cp flot/package/LICENSE.txt "$target/flot.LICENSE.txt"
cp jquery/package/dist/jquery.min.js "$target/jquery.min.js"
cp jquery/package/LICENSE.txt "$target/jquery.LICENSE.txt"

echo "share/Monitoring: flot $FLOT_VERSION, jQuery $JQUERY_VERSION"
