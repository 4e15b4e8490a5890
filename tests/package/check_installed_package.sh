#!/usr/bin/env bash
# Installs the build tree into a scratch prefix, moves the prefix elsewhere, and builds a
# separate consumer against it: with find_package(kova), once with each CMake generator given
# (Ninja, Unix Makefiles), and with pkg-config (kova-timelib, kova-swath), both including
# <kova/...> and reading the data directory the package names (kova_DATADIR, pkg-config's
# datadir). Also checks that the bare <qtk_time.h> is not in the global include namespace.
# Usage: check_installed_package.sh <build dir> <consumer source dir> <C compiler> <generator>...
#   KOVA_CONFIG: the build's configuration to install (for a multi-configuration generator)
set -euo pipefail
build="$1"
consumer="$2"
cc="$3"
shift 3
generators=("$@")
[ ${#generators[@]} -gt 0 ] || generators=("Unix Makefiles")
work="$(mktemp -d "${TMPDIR:-/tmp}/kova-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" ${KOVA_CONFIG:+--config "$KOVA_CONFIG"} --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
prefix="$work/moved"
expected="0 1993-01-01T00:00:00.000000Z 0 83.8725"

for f in include/kova/qtk_time.h include/kova/bnd_swath.h; do
  [ -f "$prefix/$f" ] || { echo "installed package: $f is missing"; exit 1; }
done

# find_package(kova), with each generator.
data="$prefix/share/kova"
search_expected="1 75 79741 2011-11-15 02:02"
for generator in "${generators[@]}"; do
  dir="$work/consumer-${generator// /-}"
  cmake -S "$consumer" -B "$dir" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  cmake --build "$dir" >/dev/null
  out="$(cd "$work" && "$dir/kova_consumer")"
  if [ "$out" != "$expected" ]; then
    echo "installed package, find_package ($generator): expected '$expected', got '$out'"
    exit 1
  fi
  # compile_commands.json holds the definition JSON-escaped: CONSUMER_DATADIR=\\\"...\\\"
  quote='\\\"'
  grep -qF "CONSUMER_DATADIR=$quote$prefix/share/kova$quote" "$dir/compile_commands.json" || {
    echo "installed package ($generator): kova_DATADIR is not $prefix/share/kova"
    grep CONSUMER_DATADIR "$dir/compile_commands.json" || true
    exit 1
  }
  # The search library's interface, from C++, on the installed data.
  out="$(cd "$data" && "$dir/kova_search_consumer")"
  if [ "$out" != "$search_expected" ]; then
    echo "installed package (search, $generator): expected '$search_expected', got '$out'"
    exit 1
  fi
done

# pkg-config
if ! command -v pkg-config >/dev/null; then
  echo "installed package: pkg-config is not installed (Debian: pkg-config); its check is skipped"
  exit 0
fi
export PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name kova-timelib.pc)")"
datadir="$(pkg-config --variable=datadir kova-timelib)"
if [ "$(cd "$datadir" && pwd -P)" != "$(cd "$prefix/share/kova" && pwd -P)" ]; then
  echo "installed package: pkg-config's datadir is '$datadir', not $prefix/share/kova"
  exit 1
fi
# shellcheck disable=SC2046
"$cc" -o "$work/pc_consumer" "$consumer/main.c" -DCONSUMER_DATADIR="\"$datadir\"" \
      $(pkg-config --cflags --libs kova-timelib kova-swath)
out="$(cd "$work" && "$work/pc_consumer")"
if [ "$out" != "$expected" ]; then
  echo "installed package, pkg-config: expected '$expected', got '$out'"
  exit 1
fi
printf '#include <qtk_time.h>\nint main(void) { return 0; }\n' > "$work/bare.c"
# shellcheck disable=SC2046
if "$cc" -c -o "$work/bare.o" "$work/bare.c" $(pkg-config --cflags kova-timelib) 2>/dev/null; then
  echo "installed package: the bare <qtk_time.h> is found; the headers belong under kova/"
  exit 1
fi
echo "installed package: <kova/...> headers, libraries, data, find_package(kova)" \
     "(${generators[*]}) and pkg-config work from a moved prefix"
