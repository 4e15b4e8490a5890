#!/usr/bin/env bash
# Long fuzz run: every fuzz target (or those named) in parallel, one process each, for a
# given time, each growing its own corpus under build/fuzz/long/<target>/ (seeded from the
# checked-in corpus, kept between runs). Findings go to build/fuzz/long/<target>/artifacts/.
# At the end one line per target gives its executions, time and findings.
#
# Usage: tests/fuzz/long_run.sh [seconds per target, default 1800] [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-1800}"
shift || true
cd "$root"
build_log="$(mktemp "${TMPDIR:-/tmp}/kova-fuzz-build-XXXXXX")"
if ! cmake --workflow --preset fuzz >"$build_log" 2>&1; then
  tail -40 "$build_log"
  echo "fuzz: the fuzz preset did not build"
  exit 1
fi
rm -f "$build_log"

bin="$root/build/fuzz/tests/fuzz"
out="$root/build/fuzz/long"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi

pids=()
for name in "${targets[@]}"; do
  dir="$out/$name"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp -R "$root/tests/fuzz/corpus/$name/." "$dir/corpus/"
  "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" \
    >"$dir/log.txt" 2>&1 &
  pids+=($!)
done

status=0
for k in "${!targets[@]}"; do
  name="${targets[$k]}"
  if wait "${pids[$k]}"; then result="no finding"; else result="FINDING"; status=1; fi
  log="$out/$name/log.txt"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  time="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)"
  found="$(find "$out/$name/artifacts" -type f | wc -l)"
  echo "fuzz long run: $name: ${runs:-?} executions in ${time:-?} s, $found artifact(s), $result"
done
exit $status
