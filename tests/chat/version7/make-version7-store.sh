#!/usr/bin/env bash
# Makes moraq-version7.sqlite beside this script: a chat store written by the code of the last build
# whose store was version 7 (commit below), with MakeVersion7Store.cpp compiled against that code.
# The code is taken from git (git archive, no worktree) into a temporary folder and only the chat
# library and the program are built there (ccache reuses what it can). Usage:
#   tests/chat/version7/make-version7-store.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(git -C "$here" rev-parse --show-toplevel)"
commit=87101af3
work="$(mktemp -d -t campus-version7-XXXXXX)"
trap 'rm -rf "$work"' EXIT
git -C "$repo" archive "$commit" | tar -x -C "$work"
grep -q 'kSchemaVersion = 7;' "$work/src/chat/GXChatStore.h" || { echo "commit $commit is no version 7 build" >&2; exit 1; }
cp "$here/MakeVersion7Store.cpp" "$work/"
cat >>"$work/CMakeLists.txt" <<'CMAKE'
add_executable(make_version7_store MakeVersion7Store.cpp)
target_link_libraries(make_version7_store PRIVATE campus_chat Qt6::Sql)
CMAKE
export CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAMPUS_BUILD_TESTS=OFF \
  -DCAMPUS_BUILD_BENCH=OFF >/dev/null
cmake --build "$work/build" -j "${JOBS:-4}" --target make_version7_store
mkdir "$work/out"
QT_QPA_PLATFORM=offscreen HOME="$work/out" TMPDIR="$work/out" "$work/build/make_version7_store" "$work/out/moraq.sqlite"
# The store's end writes its log into the file: the file alone is the store.
[ ! -e "$work/out/moraq.sqlite-wal" ] || { echo "the store's log was left beside it" >&2; exit 1; }
cp "$work/out/moraq.sqlite" "$here/moraq-version7.sqlite"
echo "written: $here/moraq-version7.sqlite"
