#!/usr/bin/env bash
# Fuzz smoke run for CI: build the `fuzz` preset, then run every fuzz target for a short,
# bounded time from its checked-in seed corpus with a fixed seed. Exits non-zero when a
# target finds anything (crash, broken property, leak, hang, sanitizer report) or does not
# run. The seed corpus in the source tree is never written: each target works on a copy.
#
# Usage: tests/fuzz/smoke.sh [seconds per target, default 20]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-20}"
cd "$root"

# clang 14 and its libFuzzer runtime (Debian: clang-14, libclang-rt-14-dev).
need=()
command -v clang++-14 >/dev/null || need+=(clang-14)
ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "fuzz smoke: installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}"
fi

build_log="$(mktemp "${TMPDIR:-/tmp}/kova-fuzz-build-XXXXXX")"
if ! cmake --workflow --preset fuzz >"$build_log" 2>&1; then
  tail -40 "$build_log"
  echo "fuzz: the fuzz preset did not build"
  exit 1
fi
rm -f "$build_log"

bin="$root/build/fuzz/tests/fuzz"
work="$(mktemp -d "${TMPDIR:-/tmp}/kova-fuzz-smoke-XXXXXX")"
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
for exe in "$bin"/fuzz_*; do
  [ -x "$exe" ] || continue
  name="${exe##*/fuzz_}"
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp -R "$root/tests/fuzz/corpus/$name/." "$work/$name/corpus/"
  log="$work/$name/log.txt"
  if "$exe" -seed=1 -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" \
       "$work/$name/corpus" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    echo "fuzz smoke: $name: ${runs:-?} inputs in ${seconds} s, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz smoke: $name: FINDING (log follows)"
    tail -60 "$log"
    for a in "$work/$name/artifacts"/*; do
      [ -e "$a" ] && { echo "input ${a##*/} (base64):"; base64 "$a" | head -40; }
    done
    failed=$((failed + 1))
  fi
done

echo "fuzz smoke: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
