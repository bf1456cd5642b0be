#!/usr/bin/env bash
# Writes COUNT project files with monitoring switched on into FOLDER (50
# client subfolders), each for https://shop.example/ with two keywords on
# google.com, bing.com and the Yahoo engine domain given (a stand-in's
# host:port). With LAST_MEASURED (ISO 8601) they count as measured then.
# For the cluster test and the speed measurements.
#
#   scripts/make-monitor-projects.sh FOLDER COUNT YAHOO_DOMAIN [LAST_MEASURED]
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 FOLDER COUNT YAHOO_DOMAIN [LAST_MEASURED]" >&2; exit 2; }
folder="$1" count="$2" yahoo="$3" last="${4:-}"
stamp=""
[ -z "$last" ] || stamp="Last Measured=$last"$'\n'
mkdir -p "$folder"
for ((c = 0; c < 50 && c < count; c++)); do mkdir -p "$folder/client$c"; done
for ((i = 0; i < count; i++)); do
  printf '[Web Page]\nMy web page address=https://shop.example/\n[Keywords]\nKeyword 1=shoes %d\nKeyword 2=boots %d\n[Colors]\nColor 1=16772055\nColor 2=13434828\nColor 3=13559807\nColor 4=16770815\n[Search Engines]\nGoogle=google.com\nBing=bing.com\nYahoo=%s\n[Monitoring]\nEnabled=1\n%s' \
    "$i" "$i" "$yahoo" "$stamp" >"$folder/client$((i % 50))/site$i.pgwr"
done
