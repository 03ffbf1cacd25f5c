#!/usr/bin/env bash
# The success dynamics on the large demo region: the workbook of every
# olympiad over every year for area 1, as the window builds it (a fixed number
# of statements), against one status query per pupil, year, olympiad and stage
# writing the same sheet.  Goal: ratio <= 0.05.
#
#   bench/run dynamics [sample=200] [rounds=3]
#
# The reference reads the same years, olympiads and pupils, runs the status
# queries and writes the same sheet of all pupils.  sample > 0 runs the status
# queries for the first `sample` pupils only (all of them would take hours:
# millions of queries) and scales their time to all pupils, as they grow
# linearly; 0 runs them all.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
sample=${1:-200}
rounds=${2:-3}
. "$here/large_region.sh"
large_region_load "$(large_region_entries_sql)" 100000 "tkz_application, tkz_users, tkz_schools, tkz_statusparticipant,
  tkz_usersmentor, tkz_users4add, tkz_periods, tkz_educationallist"
bench_binary bench_dynamics
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours=()
for i in $(seq "$rounds"); do
  mkdir -p "$work/ours$i"
  ours+=("$("$bin" ours "$work/ours$i")")
done
mkdir -p "$work/cell"
cell=$("$bin" percell "$work/cell" "$sample")

/usr/bin/python3 - "$cell" "${ours[@]}" <<'PY'
import statistics, sys
cms, cpupils, queries, loop = sys.argv[1].split()
runs = [r.split() for r in sys.argv[2:]]
ms = [float(r[0]) for r in runs]
pupils, years, olymp = int(runs[0][1]), int(runs[0][2]), int(runs[0][3])
cols = olymp * years * 3 + 6
mo = statistics.median(ms)
ref = float(cms)
print("dynamics: %d pupils, %d years, %d olympiads, %d columns, %d status cells, 4 statements" %
      (pupils, years, olymp, cols, pupils * (cols - 6)))
print("ours (ms): " + " ".join("%.0f" % x for x in ms))
note = "" if int(cpupils) == pupils else " (per-cell queries measured on %s pupils, scaled to %d)" % (cpupils, pupils)
print("per-cell queries: %s queries in %s ms for %s pupils; whole reference %s ms%s" % (queries, loop, cpupils, cms, note))
print("dynamics vs per-cell-queries: ratio=%.4f ours=%.0fms reference=%.0fms%s" % (mo / ref, mo, ref, note))
PY
