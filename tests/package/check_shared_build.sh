#!/usr/bin/env bash
# Configures and builds the project with shared libraries (no tests) in a scratch
# directory, installs it, removes the build tree, moves the prefix, and runs every
# installed program from there: the libraries' versioned SONAMEs and the programs'
# RPATH ($ORIGIN/../lib) must make them load, and the tools, overflights and the Python
# module must find the data beside themselves.
# Usage: check_shared_build.sh <source dir> <scratch dir> <C compiler> <C++ compiler>
#            <generator> [<build type, or "-" for none given>] [<a built page's www dir>]
#   With no build type given, configure must say that it builds Release, and does (-O3).
#   When the page of the calling build exists (its www dir holds index.html), so npm works
#   here, the scratch build must build and install the page too.
set -euo pipefail
source_dir="$1"
work="$2"
generator="${5:-Ninja}"
build_type="${6:-Release}"
page_www="${7:-}"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "shared build: $*"; exit 1; }

type_option=()
config=()  # the configuration to build and install (for a multi-configuration generator)
if [ "$build_type" != "-" ]; then
  type_option=(-DCMAKE_BUILD_TYPE="$build_type")
  config=(--config "$build_type")
fi
cmake -S "$source_dir" -B "$work/build" -G "$generator" "${type_option[@]}" \
      -DCMAKE_C_COMPILER="$3" -DCMAKE_CXX_COMPILER="$4" -DBUILD_SHARED_LIBS=ON \
      -DKOVA_BUILD_TESTS=OFF -DKOVA_WERROR=ON -DCMAKE_INSTALL_PREFIX="$work/prefix" \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/configure.out" ||
  { cat "$work/configure.out"; fail "configure ($generator) failed"; }
if [ "$build_type" = "-" ]; then
  grep -qx -- "-- Build type: none given, so Release (-DCMAKE_BUILD_TYPE=... for another)" \
       "$work/configure.out" || fail "configure did not say that it builds Release"
  grep -qx "CMAKE_BUILD_TYPE:STRING=Release" "$work/build/CMakeCache.txt" ||
    fail "the build type is not Release: $(grep '^CMAKE_BUILD_TYPE' "$work/build/CMakeCache.txt")"
  grep -q -- '-O3 -DNDEBUG .*QTK_TD_LeapSec.cpp' "$work/build/compile_commands.json" ||
    fail "the time library is not compiled with Release's -O3 -DNDEBUG"
fi
cmake --build "$work/build" -j4 "${config[@]}" >"$work/build.out" 2>&1 ||
  { tail -n 40 "$work/build.out"; fail "the build ($generator) failed"; }
cmake --install "$work/build" "${config[@]}" >/dev/null
python="$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$work/build/CMakeCache.txt")"
if [ -n "$page_www" ] && [ -f "$page_www/index.html" ]; then
  [ -f "$work/prefix/share/kova/www/index.html" ] ||
    fail "the page was not built and installed ($generator): $(cat "$work/build/web/page-not-built.txt" 2>/dev/null)"
  echo "shared build: the page was built ($generator) and installed"
fi
rm -rf "$work/build"
mv "$work/prefix" "$work/moved"
prefix="$work/moved"

libdir="$(dirname "$(find "$prefix" -name 'libkova_timelib.so*' -type f | head -n 1)")"
for lib in timelib swath search; do
  [ -f "$libdir/libkova_$lib.so.1.0.0" ] || fail "libkova_$lib.so.1.0.0 is not installed"
  soname="$(readelf -d "$libdir/libkova_$lib.so.1.0.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
  [ "$soname" = "libkova_$lib.so.1" ] || fail "libkova_$lib's SONAME is '$soname'"
done
for prog in locatePasses locateBandPasses overflights leapsecFromList makePredictionData; do
  runpath="$(readelf -d "$prefix/bin/$prog" | sed -n 's/.*(RUNPATH\|RPATH).*\[\(.*\)\]/\1/p')"
  case "$runpath" in
    *'$ORIGIN/../lib'*) ;;
    *) fail "$prog's RUNPATH is '$runpath', not \$ORIGIN/../lib" ;;
  esac
done

data="$prefix/share/kova"
out="$(cd "$data" && NDCFILES=. "$prefix/bin/locatePasses" 2011 11 15 2011 11 30 30.5 -80.5 780)" \
  || fail "locatePasses failed: $out"
case "$out" in *"75 overflights were found within 780 km"*) ;; *) fail "locatePasses: $out" ;; esac
out="$(cd "$data" &&
       NDCFILES=. "$prefix/bin/locateBandPasses" 2011 11 15 2011 11 30 30.5 -80.5 780)" \
  || fail "locateBandPasses failed"
[ -n "$out" ] || fail "locateBandPasses printed nothing"
out="$(cd "$work" && "$prefix/bin/overflights" --start 2011-11-15 --stop 2011-11-17 --lat 30.5 \
       --lon -80.5 --radius 300 --format csv)" || fail "overflights failed: $out"
case "$out" in *"79741,20,ascending"*) ;; *) fail "overflights: $out" ;; esac
# The Python module, when it was built: it loads the libraries and finds the data beside
# itself in the moved prefix.
package="$(find "$prefix" -path '*/kova/__init__.py' | head -n 1)"
if [ -n "$package" ]; then
  out="$(cd "$work" && env -u NDCFILES PYTHONPATH="$(dirname "$(dirname "$package")")" \
         "$python" -c 'import kova; print(kova.data_paths()[0]);
print(kova.passes("2011-11-15", "2011-11-17", 30.5, -80.5, 300)["orbit"][0])')" \
    || fail "the Python module failed: $out"
  [ "$out" = "$(cd "$data" && pwd -P)"$'\n'"79741" ] || fail "the Python module: $out"
  echo "shared build: the Python module loads and finds its data from the moved prefix"
fi
list="$source_dir/tests/tools/fixtures/leap-seconds-2017.list"
out="$(cd "$work" && "$prefix/bin/leapsecFromList" "$list" 2>&1 >/dev/null)" \
  || fail "leapsecFromList failed: $out"
case "$out" in *"carried from $data/leapsec.dat"*) ;; *) fail "leapsecFromList: $out" ;; esac
mkdir "$work/pred"
"$prefix/bin/makePredictionData" --output-dir "$work/pred" || fail "makePredictionData failed"
cmp -s "$work/pred/long.dat" "$data/long.dat" || fail "makePredictionData wrote another long.dat"
[ -f "$prefix/share/man/man1/overflights.1" ] || fail "the man pages are not installed"
[ -z "$(find "$prefix" -name 'libkova_*.a')" ] ||
  fail "static archives installed: $(find "$prefix" -name 'libkova_*.a')"
echo "shared build ($generator): SONAMEs, RPATH and the programs work from a moved prefix"
