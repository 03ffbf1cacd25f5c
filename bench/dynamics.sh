#!/usr/bin/env bash
# The success dynamics on the large demo region: the workbook of every
# olympiad over every year for area 1, as the window builds it (a fixed number
# of statements), against the mariadb client running the same 4 statements
# (in alternating rounds of one run; goal: ratio <= 3) and against one status
# query per pupil, year, olympiad and stage writing the same sheet (goal:
# ratio <= 0.05).
#
#   bench/run dynamics [sample=200] [rounds=3]
#
# The reference reads the same years, olympiads and pupils, runs the status
# queries and writes the same sheet of all pupils.  sample > 0 runs the status
# queries for the first `sample` pupils only (all of them would take hours:
# millions of queries) and scales their time to all pupils, as they grow
# linearly; 0 runs them all.  Beside them the writer's own limit: the same
# cells written by libxlsxwriter alone, in constant-memory mode (inline
# strings, the options the program uses) and with its shared string table, and
# the sheet's compression alone.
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
ours=() ref=() base=() raw=()
for i in $(seq "$rounds"); do
  mkdir -p "$work/ours$i"
  ours+=("$(again "$bin" ours "$work/ours$i")")
  ref+=("$(client_ms "$work/dynamics.sql" 3)")
  base+=("$(client_ms "$work/one.sql")")
  raw+=("$(again "$bin" raw "$work/ours$i" cm)")
done
mkdir -p "$work/sst"
shared=$(again "$bin" raw "$work/sst" sst)
rm -rf "$work/sst"
deflate=$(/usr/bin/python3 "$here/sheet_zlib.py" "$work/ours1/raw.xlsx")
mkdir -p "$work/cell"
cell=$(again "$bin" percell "$work/cell" "$sample")

/usr/bin/python3 - "$cell" "${ref[*]}" "${base[*]}" "${raw[*]}" "$shared" "$deflate" "$(uptime)" "${ours[@]}" <<'PY'
import statistics, sys
cms, cpupils, queries, loop = sys.argv[1].split()
ref = [float(x) for x in sys.argv[2].split()]
base = [float(x) for x in sys.argv[3].split()]
rawf = [float(x) for x in sys.argv[4].split()]
raw = [rawf[i:i + 5] for i in range(0, len(rawf), 5)]
shared = [float(x) for x in sys.argv[5].split()]
deflate = dict(kv.split("=") for kv in sys.argv[6].split())
load = sys.argv[7]
runs = [r.split() for r in sys.argv[8:]]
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
rw = statistics.median(r[0] for r in raw)
rc = statistics.median(r[1] for r in raw)
growth = statistics.median(float(r[5]) for r in runs)
print("raw libxlsxwriter, constant memory (the program's options), the same %d cells: write %.0fms + close %.0fms = %.0fms"
      % (int(deflate["cells"]), rw, rc, rw + rc))
print("raw libxlsxwriter, shared strings: write %.0fms + close %.0fms = %.0fms, peak %.0f B per row (constant memory: %.0f B)"
      % (shared[0], shared[1], shared[0] + shared[1], shared[3] * 1024 / shared[4], raw[0][3] * 1024 / raw[0][4]))
print("sheet XML %s B, %s B per cell; zlib alone: level 6 %sms, level 1 %sms"
      % (deflate["xml_bytes"], deflate["bytes_per_cell"], deflate["level6_ms"], deflate["level1_ms"]))
print("the bound: the client's 4 statements + raw libxlsxwriter's whole writing (no row can go before the statuses are read)"
      " = %.0fms, ratio %.2f" % (mf + rw + rc, (mf + rw + rc) / mf))
print("dynamics vs raw-libxlsxwriter: ratio=%.2f ours=%.0fms raw=%.0fms shared-strings=%.0fms; ours peak %.0f B per row"
      % (mo / (rw + rc), mo, rw + rc, shared[0] + shared[1], growth * 1024 / pupils))
print("the rounds' own ratios to the client: %s (median %.2f)"
      % (" ".join("%.2f" % (a / b) for a, b in zip(ms, fetch)), statistics.median(a / b for a, b in zip(ms, fetch))))
print("load: " + load.strip())
PY
