# Sourced by the build scripts: one build folder and a ccache that a fresh clone can reuse.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Jobs at once for builds and test runs; a caller may set its own.
JOBS="${JOBS:-$(nproc)}"

configure_and_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

# The Thrift generator is a host tool: built by the ordinary compiler, without the sanitizers, into
# the given folder (each of the sanitizer, fuzz and soak builds keeps its own, never build/).
# Prints the generator's path. Rebuilt when one of its sources is newer.
host_thriftgen() {
  local folder="$1" out="$1/thriftgen" source stale=0
  mkdir -p "$folder"
  if [ -x "$out" ]; then
    for source in "$ROOT"/tools/thriftgen/*; do [ "$source" -nt "$out" ] && stale=1; done
  else
    stale=1
  fi
  if [ "$stale" = 1 ]; then
    "${HOST_CXX:-c++}" -std=c++20 -O2 -o "$out.new" "$ROOT"/tools/thriftgen/*.cpp >&2
    mv "$out.new" "$out"
  fi
  echo "$out"
}
