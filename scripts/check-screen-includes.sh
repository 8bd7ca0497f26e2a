#!/usr/bin/env bash
# Fails when a screen of a feature includes the wire: the HTTP layer, JSON reading, SQL or gloox.
# Usage: scripts/check-screen-includes.sh FILE...   (the sources of one feature library; the build
# runs it on every feature library before compiling it, docs/layers.md "Screens and the wire").
#
# A screen is a source of a feature folder that draws or controls: it includes, itself or through
# its own header (the .h of the same name), a header of the platform's UI library, the kit or the
# link router (the kit's Foundation-side helpers, NS*.h, draw nothing). The feature's service class
# (the files named <Something>Service*, split over several files where it is long) holds the
# requests and may include the wire; models that convert replies draw nothing and may read them.
# Prints one line per forbidden include, as a compiler does: file:line: error: what and why.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The platform's UI headers, as the platform's build lists them.
ui_headers=$(awk '/^campus_library\(campus_platform_ui/ { on = 1; next } on && /^\)/ { exit }
                  on { for (i = 1; i <= NF; i++) if ($i ~ /\.h$/) print $i }' "$root/src/platform/CMakeLists.txt" |
             sed 's/\.h$//' | paste -sd'|')
[ -n "$ui_headers" ] || { echo "check-screen-includes.sh: no UI headers in src/platform/CMakeLists.txt" >&2; exit 2; }
draws='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(platform/('"$ui_headers"')\.h|kit/[^N"][^"]*|kit/N[^S][^"]*|router/[^"]+)"'

# What a screen never includes, with the layer's name.
wire_layer() {
  case "$1" in
    services/GXHTTPRequest.h | services/GXHTTPQueue.h | services/CommunityCall.h | \
      services/ThriftHTTPClient.h | services/ServiceAPIManager.h | services/GXServiceRequests.h | \
      QNetwork* | QtNetwork | QtNetwork/* | QHttp*)
      echo "the HTTP layer" ;;
    services/WQJSON.h | services/JsonVariantReader.h | QJson* | QtCore/QJson*)
      echo "JSON reading" ;;
    services/DatabaseManager.h | QSql* | QtSql | QtSql/*)
      echo "SQL" ;;
    gloox/* | chat/Gloox* | chat/GXGlooxChatStream*)
      echo "gloox" ;;
  esac
}

status=0
for file in "$@"; do
  [ -f "$file" ] || continue
  name="$(basename "$file")"
  case "$name" in *Service*) continue ;; esac
  own=("$file")
  [ -f "${file%.*}.h" ] && [ "${file%.*}.h" != "$file" ] && own+=("${file%.*}.h")
  grep -qE "$draws" "${own[@]}" || continue
  shown="$(realpath -m --relative-to="$root" "$file")"
  case "$shown" in ../*) shown="$file" ;; esac
  while IFS=: read -r line include; do
    included="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$include")"
    layer="$(wire_layer "$included")"
    [ -n "$layer" ] || continue
    echo "$shown:$line: error: a screen includes $layer (\"$included\"): screens never touch the network," \
         "JSON, SQL or gloox; the feature's service class makes the request and hands the screen a typed" \
         "result (docs/layers.md, \"Screens and the wire\")"
    status=1
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
done
exit "$status"
