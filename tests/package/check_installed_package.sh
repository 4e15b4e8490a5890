#!/usr/bin/env bash
# Installs the build tree into a scratch prefix, builds the consumer project against it with
# find_package(kova), and runs it from the installed data directory.
# Usage: check_installed_package.sh <build dir> <consumer source dir>
set -euo pipefail
build="$1"
consumer="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/kova-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null

data="$work/prefix/share/kova"
out="$(cd "$data" && NDCFILES="$data" "$work/consumer/kova_consumer")"
expected="0 1993-01-01T00:00:00.000000Z 0 83.8725"
if [ "$out" != "$expected" ]; then
  echo "installed package: expected '$expected', got '$out'"
  exit 1
fi
out="$(cd "$data" && "$work/consumer/kova_search_consumer")"
expected="1 75 79741 2011-11-15 02:02"
if [ "$out" != "$expected" ]; then
  echo "installed package (search): expected '$expected', got '$out'"
  exit 1
fi
echo "installed package: headers, libraries, data and find_package(kova) work"
