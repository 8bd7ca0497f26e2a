#!/usr/bin/env bash
# Draws the pictures listed in resources/images/manifest.txt into the build's resources folder
# ($BUILD_DIR/resources/images), as every build does; run it to look at them after editing the
# manifest without building the rest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target campus_pictures
echo "pictures in $BUILD_DIR/resources/images"
