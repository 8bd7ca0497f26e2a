#!/usr/bin/env bash
# Builds the placeholder-picture tool and (re)writes the pictures listed in
# resources/images/manifest.txt into resources/images/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target placeholder_images
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tools/placeholder-images/placeholder_images" \
  "$ROOT/resources/images/manifest.txt" "$ROOT/resources/images"
