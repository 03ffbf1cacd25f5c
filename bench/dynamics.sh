#!/usr/bin/env bash
# The success dynamics on the large demo region: the workbook of every
# olympiad over every year for area 1, as the window builds it (a fixed number
# of statements), against the mariadb client running the same 4 statements
# (in alternating rounds of one run; goal: ratio <= 2) and against one status
# query per pupil, year, olympiad and stage writing the same sheet (goal:
# ratio <= 0.05).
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

# A run the server fails (its temporary tables sit on a /tmp that other work
# on this machine clears) is run again, up to three times, on either side.
again() {
  local attempt
  for attempt in 1 2 3; do
    if "$@"; then return 0; fi
    echo "failed (attempt $attempt): $*" >&2
  done
  return 1
}
mkdir -p "$work/sql"
"$bin" sql "$work/sql" >"$work/dynamics.sql"
echo "SELECT 1" >"$work/one.sql"
ours=() ref=() base=()
for i in $(seq "$rounds"); do
  mkdir -p "$work/ours$i"
  ours+=("$(again "$bin" ours "$work/ours$i")")
  ref+=("$(client_ms "$work/dynamics.sql" 3)")
  base+=("$(client_ms "$work/one.sql")")
done
mkdir -p "$work/cell"
cell=$(again "$bin" percell "$work/cell" "$sample")

/usr/bin/python3 - "$cell" "${ref[*]}" "${base[*]}" "${ours[@]}" <<'PY'
import statistics, sys
cms, cpupils, queries, loop = sys.argv[1].split()
ref = [float(x) for x in sys.argv[2].split()]
base = [float(x) for x in sys.argv[3].split()]
runs = [r.split() for r in sys.argv[4:]]
ms = [float(r[0]) for r in runs]
pupils, years, olymp = int(runs[0][1]), int(runs[0][2]), int(runs[0][3])
cols = olymp * years * 3 + 6
mo = statistics.median(ms)
cref = float(cms)
print("dynamics: %d pupils, %d years, %d olympiads, %d columns, %d status cells, 4 statements" %
      (pupils, years, olymp, cols, pupils * (cols - 6)))
print("ours (ms): " + " ".join("%.0f" % x for x in ms))
reads = [float(r[4]) for r in runs]
print("of which the statements read by the program (ms, read again apart): " + " ".join("%.0f" % x for x in reads))
fetch = [r - b for r, b in zip(ref, base)]
print("mariadb client, the 4 statements less its SELECT 1 run (ms): " + " ".join("%.0f" % x for x in fetch))
mf = statistics.median(fetch)
print("dynamics vs mariadb-client: ratio=%.2f ours=%.0fms reference=%.0fms (the program's read alone %.0fms, "
      "the sheet and its saving %.0fms)" % (mo / mf, mo, mf, statistics.median(reads), mo - statistics.median(reads)))
note = "" if int(cpupils) == pupils else " (per-cell queries measured on %s pupils, scaled to %d)" % (cpupils, pupils)
print("per-cell queries: %s queries in %s ms for %s pupils; whole reference %s ms%s" % (queries, loop, cpupils, cms, note))
print("dynamics vs per-cell-queries: ratio=%.4f ours=%.0fms reference=%.0fms%s" % (mo / cref, mo, cref, note))
PY
