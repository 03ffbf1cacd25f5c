#!/usr/bin/env bash
# Every window of the main menu on the large demo region, for the coordinator
# of its first area: each menu item triggered on the main window, timed to the
# window with its first rows and to its whole list (every read ended, charts
# drawn), with the statements it ran and their rows; the mariadb command-line
# client runs the same statements in --batch mode in the same rounds (its
# start and connection, measured with SELECT 1, taken off).  The ratio of a
# window is the median of the rounds' own ratios of its whole opening to the
# client's fetch.  Then the statements of each window opened for the area
# with the fewest pupils: a count that changes with the area's size, or that
# reaches the window's rows, is a statement per row.  A window whose client
# fetch is under 20 ms gets no ratio (the client's start is noisier than
# that): its own milliseconds are told.  Goals: every window <= 1.5x, its
# first rows within 300 ms, no statement per row.
#
#   bench/run windows [rounds=3]
#
# Environment: VELMORA_BUILD (build folder, default <repo>/build),
# VELMORA_STACK_ENV (the stack's settings, default <repo>/.run/stack.env; the
# stack is started when it is missing), BENCH_WINDOWS_DB (default
# velmora_large: made and loaded with db/load_demo.sh --size large when it
# holds no pupils).  The windows read only: the program's session and the
# client's are read-only.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-3}
bench_db_var=BENCH_WINDOWS_DB
. "$here/large_region.sh"
large_region_load "SELECT COUNT(*) FROM \`$dbname\`.tkz_users WHERE roleID=4" 100000 "tkz_users, tkz_users4add, tkz_schools, tkz_userseducation,
  tkz_educationallist, tkz_application, tkz_statusparticipant"
small=$("${client[@]}" -N -B "$dbname" -e "SELECT areaID FROM tkz_users WHERE roleID=4 AND areaID<>1
  GROUP BY areaID ORDER BY COUNT(*) LIMIT 1")

bench_binary bench_windows
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "SELECT 1" >"$work/one.sql"
items=$("$bin" items)

for r in $(seq "$rounds"); do
  mkdir -p "$work/r$r"
  BENCH_WINDOWS_AREA=1 "$bin" open "$work/r$r" >"$work/ours.$r" 2>>"$work/stderr"
  for i in $items; do
    echo "$i $(client_ms "$work/r$r/$i.sql" 3) $(client_ms "$work/one.sql")" >>"$work/ref.$r"
  done
done
mkdir -p "$work/small"
BENCH_WINDOWS_AREA=$small "$bin" open "$work/small" >"$work/small.txt" 2>>"$work/stderr"

/usr/bin/python3 - "$work" "$rounds" "$small" <<'PY'
import statistics, sys
work, rounds, small = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def lines(path):
    out = {}
    for line in open(path, encoding="utf-8"):
        f = line.rstrip("\n").split("|")
        if len(f) == 7:
            out[f[0]] = f
    return out
ours = [lines("%s/ours.%d" % (work, r)) for r in range(1, rounds + 1)]
refs = []
for r in range(1, rounds + 1):
    d = {}
    for line in open("%s/ref.%d" % (work, r)):
        i, ref, base = line.split()
        d[i] = max(float(ref) - float(base), 0.0)
    refs.append(d)
smalls = lines(work + "/small.txt")
floor_ms = 20.0
worst, first_worst, per_row, small_fetch = None, None, [], None
for item in ours[0]:
    # The statements and rows of the round that read the most: a read the
    # server failed (its temporary files sit on a /tmp other work clears)
    # shows an error box and fewer rows.
    f = max((o[item] for o in ours if item in o), key=lambda x: int(x[5]))
    first = statistics.median(float(o[item][2]) for o in ours if item in o)
    whole = statistics.median(float(o[item][3]) for o in ours if item in o)
    fetch = statistics.median(r.get(item, 0.0) for r in refs)
    stmts, rows, note = int(f[4]), int(f[5]), f[6]
    ratio = None
    # A fetch of a few milliseconds is within the noise of the client's start
    # (and below the making of the window's widgets): such a window is told
    # by its own time, not by a ratio.
    if stmts and fetch >= floor_ms:
        ratio = statistics.median(float(o[item][3]) / max(r.get(item, 0.0), 1.0) for o, r in zip(ours, refs) if item in o)
    s_small = int(smalls[item][4]) if item in smalls else -1
    grows = (s_small >= 0 and s_small != stmts) or (stmts > 3 and stmts >= rows and rows > 0) or stmts > 25
    if grows:
        per_row.append(item)
    print("%-6s %-58s first=%7.1fms whole=%7.1fms statements=%d rows=%d client=%7.1fms ratio=%s statements(area %s)=%d%s%s" % (
        item, f[1][:58], first, whole, stmts, rows, fetch, "%.2f" % ratio if ratio is not None else "n/a",
        small, s_small, " STATEMENT-PER-ROW?" if grows else "", (" [" + note + "]") if note else ""))
    if ratio is not None and (worst is None or ratio > worst[0]):
        worst = (ratio, item, f[1], whole, fetch)
    if ratio is None and stmts and (small_fetch is None or whole > small_fetch[0]):
        small_fetch = (whole, item)
    if first_worst is None or first > first_worst[0]:
        first_worst = (first, item, f[1])
ratio, item, name, whole, fetch = worst
print("windows vs mariadb-client: ratio=%.2f slowest=%s (%s) ours=%.1fms reference=%.1fms; first rows max=%.1fms (%s %s); "
      "fetch under %.0fms: slowest %s %.1fms; statement per row: %s (medians of %d rounds; area 1)" % (
    ratio, item, name, whole, fetch, first_worst[0], first_worst[1], first_worst[2], floor_ms,
    small_fetch[1] if small_fetch else "-", small_fetch[0] if small_fetch else 0.0,
    ", ".join(per_row) if per_row else "none", rounds))
PY
