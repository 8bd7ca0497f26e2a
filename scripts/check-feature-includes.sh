#!/usr/bin/env bash
# The include check of a feature library's sources: fails when a source includes another feature,
# when a screen includes the wire (the HTTP layer, the Thrift structures, JSON reading, SQL or
# gloox), and when a header outside the services and the interfaces includes a generated Thrift
# structure (it would hand the wire types to every source that includes it, screens among them).
# The build runs it on every feature library's sources and every other library's headers before
# compiling them (docs/layers.md, "Features never include each other" and "Screens and the wire").
# Usage: scripts/check-feature-includes.sh [--feature LIBRARY --include-roots DIR --features FILE]
#          [--list LIST] FILE...
#   LIBRARY: the feature library the files belong to; DIR: the build's include roots (one folder a
#   library, holding the headers it lists); FILE: the feature libraries, one a line. Without them
#   only the screens and the headers are checked. LIST: more files, a line each as "LIBRARY FILE"
#   (the build checks every feature library's sources in one run so); LIBRARY "-" is a header of a
#   library that is no feature (the shell, a floor, the kit), of which only the header rule is
#   checked.
#
# Another feature's header is one in the include root of a feature library other than LIBRARY. The
# compiler would not find it anyway (a feature links no other feature); the check says why first.
#
# A screen is a source of a feature folder that draws or controls: it includes, itself or through
# its own header (the .h of the same name), a header of the platform's UI library, the kit or the
# link router (the kit's Foundation-side helpers, NS*.h, draw nothing). The feature's service class
# (the files named <Something>Service*, split over several files where it is long) holds the
# requests and may include the wire; models that convert replies draw nothing and may read them.
# A header (.h) anywhere but below src/services and src/interfaces never includes a generated
# structure (interfaces/<group>/<File>.h), screen or not: a model header that did would pass the
# wire types on to every screen that includes it, which the screens' own includes do not show. The
# source beside the service converts (a model's .cpp may include the generated header).
# Prints one line per forbidden include, as a compiler does: file:line: error: what and why.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

feature="" include_roots="" features_file="" list=""
while [ $# -gt 0 ]; do
  case "$1" in
    --feature) feature="$2"; shift 2 ;;
    --include-roots) include_roots="$2"; shift 2 ;;
    --features) features_file="$2"; shift 2 ;;
    --list) list="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
# The files with the feature library of each: the ones named (of --feature), and those of --list.
files=()
declare -A library_of=()
for file in "$@"; do
  [ -f "$file" ] || continue
  files+=("$file")
  library_of["$file"]="$feature"
done
if [ -n "$list" ]; then
  while read -r library file; do
    [ -n "$file" ] && [ -f "$file" ] || continue
    [ -n "${library_of[$file]+x}" ] || files+=("$file")
    library_of["$file"]="$library"
  done <"$list"
fi
[ ${#files[@]} -gt 0 ] || exit 0
# The headers of the feature libraries, each with the libraries that hold it (the links in their
# include roots), read once for all the files.
declare -A features_of=()
if [ -n "$feature" ] || [ -n "$list" ]; then
  [ -d "$include_roots" ] && [ -f "$features_file" ] ||
    { echo "check-feature-includes.sh: --feature and --list need --include-roots and --features" >&2; exit 2; }
  while read -r library; do
    [ -n "$library" ] && [ -d "$include_roots/$library" ] || continue
    while IFS= read -r header; do
      features_of["$header"]+="$library "
    done < <(cd "$include_roots/$library" && find . \( -type l -o -type f \) -printf '%P\n')
  done <"$features_file"
fi
# Sets library to a feature library other than the file's own that holds the header, or to nothing.
other_feature() {
  library=""
  [ -n "${library_of[$1]-}" ] && [ "${library_of[$1]}" != "-" ] || return 0
  local holder
  for holder in ${features_of[$2]-}; do
    [ "$holder" != "${library_of[$1]}" ] && library="$holder" && return 0
  done
  return 0
}

# The platform's UI headers, as the platform's build lists them.
ui_headers=$(awk '/^campus_library\(campus_platform_ui/ { on = 1; next } on && /^\)/ { exit }
                  on { for (i = 1; i <= NF; i++) if ($i ~ /\.h$/) print $i }' "$root/src/platform/CMakeLists.txt" |
             sed 's/\.h$//' | paste -sd'|')
[ -n "$ui_headers" ] || { echo "check-feature-includes.sh: no UI headers in src/platform/CMakeLists.txt" >&2; exit 2; }
draws='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(platform/('"$ui_headers"')\.h|kit/[^N"][^"]*|kit/N[^S][^"]*|router/[^"]+)"'

# What a screen never includes: sets layer to the layer's name, or to nothing.
wire_layer() {
  case "$1" in
    services/GXHTTPRequest.h | services/GXHTTPQueue.h | services/CommunityCall.h | \
      services/ThriftHTTPClient.h | services/ServiceAPIManager.h | services/GXServiceRequests.h | \
      QNetwork* | QtNetwork | QtNetwork/* | QHttp*)
      layer="the HTTP layer" ;;
    # The generated classes of the interface groups (interfaces/<group>/<File>.h); the codec
    # helpers and the keyed archive at the root of interfaces/ are no wire structures.
    interfaces/*/*)
      layer="the Thrift structures" ;;
    services/WQJSON.h | services/JsonVariantReader.h | QJson* | QtCore/QJson*)
      layer="JSON reading" ;;
    services/DatabaseManager.h | QSql* | QtSql | QtSql/*)
      layer="SQL" ;;
    gloox/* | chat/Gloox* | chat/GXGlooxChatStream*)
      layer="gloox" ;;
    *)
      layer="" ;;
  esac
}

# The files that include something that draws, themselves; a screen is one of them or has its own
# header among them, and is no service class.
declare -A draws_in=()
while IFS= read -r file; do draws_in["$file"]=1; done < <(
  for file in "${files[@]}"; do
    printf '%s\n' "$file"
    [ -f "${file%.*}.h" ] && [ "${file%.*}.h" != "$file" ] && printf '%s\n' "${file%.*}.h"
  done | sort -u | xargs -d '\n' grep -lE "$draws" || true)
is_screen() {
  [ "${library_of[$1]-}" != "-" ] || return 1
  case "${1##*/}" in *Service*) return 1 ;; esac
  [ -n "${draws_in[$1]+x}" ] || [ -n "${draws_in[${1%.*}.h]+x}" ]
}

status=0
declare -A shown_as=() hands_on=()
for file in "${files[@]}"; do
  # Below the root, as a path from the root (no process a file: the takeaway has 200).
  case "$file" in /*) shown="$file" ;; *) shown="$PWD/$file" ;; esac
  case "$shown" in "$root"/*) shown="${shown#"$root"/}" ;; *) shown="$file" ;; esac
  shown_as["$file"]="$shown"
  # The headers that would hand on what they include: all but those of the services and interfaces.
  case "$file" in
    *.h) case "$shown" in src/services/* | src/interfaces/*) ;; *) hands_on["$file"]=1 ;; esac ;;
  esac
done
# Every include of every file, as file:line:header, read in one pass: no process per include, so
# the takeaway's 200 sources take well under a second (one process per include took seconds).
while IFS=: read -r file line included; do
  shown="${shown_as[$file]}"
  other_feature "$file" "$included"
  if [ -n "$library" ]; then
    echo "$shown:$line: error: a feature includes another feature (\"$included\", $library): features" \
         "link only the libraries below them; open another feature's screen through the screen registry" \
         "and move what both need to a floor (docs/layers.md, \"Features never include each other\")"
    status=1
    continue
  fi
  wire_layer "$included"
  [ -n "$layer" ] || continue
  if [ "$layer" = "the Thrift structures" ] && [ -n "${hands_on[$file]+x}" ]; then
    echo "$shown:$line: error: a header includes the Thrift structures (\"$included\"): a header outside" \
         "the services and the interfaces hands the generated structures to every source that includes it," \
         "screens among them; convert in the source beside the service and hold models with 64-bit ids" \
         "(docs/layers.md, \"Screens and the wire\")"
    status=1
    continue
  fi
  is_screen "$file" || continue
  echo "$shown:$line: error: a screen includes $layer (\"$included\"): screens never touch the network," \
       "the Thrift structures, JSON, SQL or gloox; the feature's service class makes the request and hands" \
       "the screen a typed result, models with 64-bit ids (docs/layers.md, \"Screens and the wire\")"
  status=1
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" |
         sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1:\2/' || true)
exit "$status"
