#!/usr/bin/env bash
# Every benchmark one after another in one run, so the README's performance
# table can be filled from figures taken on the same machine at the same time.
# The full output of each goes to OUTDIR/NAME.log; the summary lines (each
# benchmark's "... vs ...: ratio=" lines and the load line) are printed at the
# end and kept in OUTDIR/summary.txt.
#
#   bench/run all [OUTDIR]      (default: .run/bench-<date>)
#
# BENCH_ALL_SKIP names benchmarks to leave out (space separated, e.g. "load").
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
out=${1:-$root/.run/bench-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$out"
skip=" ${BENCH_ALL_SKIP:-} "
: >"$out/summary.txt"
for script in "$here"/*.sh; do
  name=$(basename "$script" .sh)
  case "$name" in all|large_region) continue ;; esac
  case "$skip" in *" $name "*) continue ;; esac
  echo "== $name ($(date +%T))" >&2
  start=$(date +%s)
  if bash "$script" >"$out/$name.log" 2>"$out/$name.err"; then status=ok; else status="failed ($?)"; fi
  echo "== $name: $status in $(( $(date +%s) - start )) s" >>"$out/summary.txt"
  grep -E ' vs [^:]*: ratio=|^load: |^windows ' "$out/$name.log" >>"$out/summary.txt" || true
done
cat "$out/summary.txt"
echo "full output: $out" >&2
