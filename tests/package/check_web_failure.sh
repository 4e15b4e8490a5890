#!/usr/bin/env bash
# The page's `npm ci` failing on purpose in a scratch build with the tests: the npm registry
# named at an address that answers nothing (127.0.0.1:9), npm's retries off. With
# KOVA_BUILD_WEB at its default the build of the page, the programs and the data succeeds
# with one message naming -DKOVA_BUILD_WEB=OFF and leaves no page; the page's unit tests then
# pass and its browser test is skipped, saying why. With -DKOVA_BUILD_WEB=ON the same build
# fails, naming the option.
# Usage: check_web_failure.sh <source dir> <scratch dir> <C compiler> <C++ compiler> <generator>
set -euo pipefail
source_dir="$1"
work="$2"
generator="${5:-Ninja}"
command -v npm >/dev/null && command -v node >/dev/null ||
  { echo "skipped: npm or node is not installed (Debian: nodejs npm)"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "failed npm ci: $*"; exit 1; }

export npm_config_registry=http://127.0.0.1:9/ npm_config_fetch_retries=0
export npm_config_fetch_timeout=5000
build="$work/build"
cmake -S "$source_dir" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER="$3" -DCMAKE_CXX_COMPILER="$4" -DKOVA_WERROR=ON \
      >"$work/configure.out" || { cat "$work/configure.out"; fail "configure failed"; }
grep -q "^-- Web page: built into" "$work/configure.out" ||
  fail "configure does not build the page: $(grep 'Web page' "$work/configure.out")"

# The default: the page's target ends with one message, and the build goes on.
status=0
cmake --build "$build" -j4 --target web overflights kova_prediction_data \
      >"$work/build.out" 2>&1 || status=$?
[ $status -eq 0 ] || { tail -n 30 "$work/build.out"; fail "the build failed (status $status)"; }
said="$(grep "npm ci failed" "$work/build.out" || true)"
[ "$(printf '%s\n' "$said" | grep -c .)" -eq 1 ] || fail "not one message about npm ci: $said"
case "$said" in
  "Web page: not built: npm ci failed ("*"127.0.0.1:9"*"configure with -DKOVA_BUILD_WEB=OFF to build without the page"*) ;;
  *) fail "the message does not say what failed and name -DKOVA_BUILD_WEB=OFF: $said" ;;
esac
echo "$said"
[ ! -e "$build/www/index.html" ] || fail "a page was left in $build/www"
[ -x "$build/apps/overflights/overflights" ] || fail "overflights was not built"

# The page's tests: the unit tests run (Node.js only), the browser test says why it is skipped.
(cd "$build" && ctest -R '^Web\.' -V >"$work/ctest.out" 2>&1) ||
  { cat "$work/ctest.out"; fail "the page's tests failed"; }
grep -q "Test #[0-9]*: Web\.unit .* Passed" "$work/ctest.out" ||
  { cat "$work/ctest.out"; fail "Web.unit did not pass"; }
if grep -q "Test #[0-9]*: Web\.page" "$work/ctest.out"; then
  grep -q "Test #[0-9]*: Web\.page .*Skipped" "$work/ctest.out" ||
    { cat "$work/ctest.out"; fail "Web.page was not skipped"; }
  grep "skipped: the page is not built in $build/www: npm ci failed (" "$work/ctest.out" ||
    { cat "$work/ctest.out"; fail "Web.page does not say why it is skipped"; }
fi

# Required: the same failure fails the build.
cmake -DKOVA_BUILD_WEB=ON "$build" >"$work/configure-on.out" ||
  { cat "$work/configure-on.out"; fail "configure with KOVA_BUILD_WEB=ON failed"; }
status=0
cmake --build "$build" --target web >"$work/build-on.out" 2>&1 || status=$?
[ $status -ne 0 ] || fail "with KOVA_BUILD_WEB=ON a failed npm ci did not fail the build"
# (CMake wraps the error's lines: compared with the line breaks and indents as spaces)
flat="$(tr -s ' \n' '  ' <"$work/build-on.out")"
case "$flat" in
  *"Web page: npm ci failed ("*"127.0.0.1:9"*"), and KOVA_BUILD_WEB=ON makes the page required. Configure with -DKOVA_BUILD_WEB=OFF to build everything else without the page."*) ;;
  *) cat "$work/build-on.out"; fail "the required page's failure does not say so" ;;
esac
echo "failed npm ci: the rest built and tested with KOVA_BUILD_WEB at its default;" \
     "an error with KOVA_BUILD_WEB=ON"
