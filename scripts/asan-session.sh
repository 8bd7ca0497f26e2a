#!/usr/bin/env bash
# Runs the account, user-centre, shell and platform test programs under the sanitizers
# (scripts/sanitize.sh: clang-14, AddressSanitizer with LeakSanitizer, UndefinedBehaviorSanitizer,
# each program whole in one process): the logout, the session's end and the screens that go while a
# field edits are exercised there.
#
#   scripts/asan-session.sh [gtest filter]     default: every test of those programs
#
# The build is scripts/sanitize.sh's (SANITIZE_BUILD_DIR, default build-sanitize); the logs stay in
# its sanitize-logs folder. One line of figures per program and a summary line are printed.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/sanitize.sh" \
  '^(account_tests|usercenter_tests|app_tests|platform_tests)$' "${1:-*}"
