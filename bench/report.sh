#!/usr/bin/env bash
# The participants report on the large demo region: every olympiad, school and
# class of area 1 at the municipal stage of the current year, from the click
# to the saved workbook, against the mariadb command-line client fetching the
# same statement in --batch mode.  Goal: ratio <= 1.8, workbook included.
# Beside it the writer's own limit: the same cells written by libxlsxwriter
# alone, in constant-memory mode (inline strings, the options the program
# uses) and with its shared string table, and the sheet's compression alone.
#
#   bench/run report [rounds=3]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-3}
. "$here/large_region.sh"
large_region_load "$(large_region_entries_sql)" 100000 "tkz_application, tkz_users, tkz_schools, tkz_statusparticipant,
  tkz_usersmentor, tkz_users4add, tkz_periods, tkz_educationallist"
bench_binary bench_report
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" sql >"$work/report.sql"
rows=0
for attempt in 1 2 3; do
  if "${client[@]}" -N -B "$dbname" <"$work/report.sql" >"$work/rows.tsv"; then
    rows=$(wc -l <"$work/rows.tsv")
    break
  fi
done
# The client's run, timed alone: a run the server failed (see bench_report)
# is run again, and only the run that succeeded counts, as for the window.
client_run_ms() {
  local t0 t1 attempt
  for attempt in 1 2 3; do
    t0=$(date +%s%N)
    if "${client[@]}" --batch "$dbname" <"$1" >/dev/null; then
      t1=$(date +%s%N)
      awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", (b - a) / 1000000 }'
      return
    fi
  done
  return 1
}
ours=() ref=() raw=()
for i in $(seq "$rounds"); do
  mkdir -p "$work/out$i"
  ours+=("$("$bin" run "$work/out$i")")
  ref+=("$(client_run_ms "$work/report.sql")")
  raw+=("$("$bin" raw "$work/out$i" cm)")
done
mkdir -p "$work/sst"
shared=$("$bin" raw "$work/sst" sst)
deflate=$(/usr/bin/python3 "$here/sheet_zlib.py" "$work/out1/raw.xlsx")

/usr/bin/python3 - "$rows" "$rounds" "${ours[@]}" "${ref[@]}" "${raw[@]}" -- "$shared" "$deflate" "$(uptime)" <<'PY'
import statistics, sys
rows, n = int(sys.argv[1]), int(sys.argv[2])
ours = [r.split() for r in sys.argv[3:3 + n]]
ref = [float(x) for x in sys.argv[3 + n:3 + 2 * n]]
raw = [[float(x) for x in r.split()] for r in sys.argv[3 + 2 * n:3 + 3 * n]]
shared = [float(x) for x in sys.argv[3 + 3 * n + 1].split()]
deflate = dict(kv.split("=") for kv in sys.argv[3 + 3 * n + 2].split())
load = sys.argv[3 + 3 * n + 3]
ms = [float(r[0]) for r in ours]
mo, mr = statistics.median(ms), statistics.median(ref)
print("report rows: %d (client) / %s (window)" % (rows, ours[0][1]))
print("ours, click to saved workbook (ms): " + " ".join("%.0f" % x for x in ms))
print("mariadb --batch run (ms):           " + " ".join("%.0f" % x for x in ref))
part = lambda i: statistics.median(float(r[i]) for r in ours)
print("one after another (medians, ms): the statement read %.0f (its first rows after %.0f), "
      "the sheet filled %.0f, the workbook written and compressed by libxlsxwriter %.0f; "
      "the window overlaps the reading with the writing" % (part(2), part(5), part(3), part(4)))
print("report vs mariadb-client: ratio=%.2f ours=%.0fms reference=%.0fms" % (mo / mr, mo, mr))
print("the rounds' own ratios: %s (median %.2f)"
      % (" ".join("%.2f" % (a / b) for a, b in zip(ms, ref)), statistics.median(a / b for a, b in zip(ms, ref))))
med = lambda i: statistics.median(r[i] for r in raw)
rw, rc = med(0), med(1)
growth = statistics.median(float(r[6]) for r in ours)
print("raw libxlsxwriter, constant memory (the program's options), the same %d cells: write %.0fms + close %.0fms = %.0fms"
      % (int(deflate["cells"]), rw, rc, rw + rc))
print("raw libxlsxwriter, shared strings: write %.0fms + close %.0fms = %.0fms, peak %.0f B per row (constant memory: %.0f B)"
      % (shared[0], shared[1], shared[0] + shared[1], shared[3] * 1024 / shared[4], med(3) * 1024 / raw[0][4]))
print("sheet XML %s B, %s B per cell; zlib alone: level 6 %sms, level 1 %sms"
      % (deflate["xml_bytes"], deflate["bytes_per_cell"], deflate["level6_ms"], deflate["level1_ms"]))
print("the bound: the client's run + the writer's close (the part after the last row) = %.0fms, ratio %.2f"
      % (mr + rc, (mr + rc) / mr))
print("  and with no row written before the server's first (after %.0fms): + the writing %.0fms + the close = %.0fms, ratio %.2f"
      % (part(5), rw, part(5) + rw + rc, (part(5) + rw + rc) / mr))
print("report vs raw-libxlsxwriter: ratio=%.2f ours=%.0fms raw=%.0fms shared-strings=%.0fms; ours peak %.0f B per row"
      % (mo / (rw + rc), mo, rw + rc, shared[0] + shared[1], growth * 1024 / rows if rows else 0))
print("load: " + load.strip())
PY
