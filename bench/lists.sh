#!/usr/bin/env bash
# The participant lists on the large demo region, for the area with the most
# pupils: the lists without and with choices and the school stage of the
# active year, and the registered pupils from the earliest date, each timed
# from opening the window to a populated model against the mariadb
# command-line client fetching the same SQL in --batch mode (its start and
# connection, measured with SELECT 1, taken off), in alternating rounds of
# one run; then the peak memory of the largest list above the program's idle
# footprint.  Goals: ratio <= 1.3 for the slowest list (the median of the
# rounds' own ratios), under 1 KiB per row.
#
#   bench/run lists [rounds=5]
#
# Environment: VELMORA_BUILD (build folder, default <repo>/build),
# VELMORA_STACK_ENV (the stack's settings, default <repo>/.run/stack.env; the
# stack is started when it is missing), BENCH_LISTS_DB (default velmora_large:
# made and loaded with db/load_demo.sh --size large when it holds no pupils).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-5}
bench_db_var=BENCH_LISTS_DB
. "$here/large_region.sh"
large_region_load "SELECT COUNT(*) FROM \`$dbname\`.tkz_users WHERE roleID=4" 100000 "tkz_users, tkz_users4add, tkz_schools, tkz_userseducation,
  tkz_educationallist, tkz_application, tkz_statusparticipant"
area=$("${client[@]}" -N -B "$dbname" -e "SELECT areaID FROM tkz_users WHERE roleID=4
  GROUP BY areaID ORDER BY COUNT(*) DESC LIMIT 1")

bench_binary bench_lists
export QT_QPA_PLATFORM=offscreen BENCH_LISTS_AREA=$area

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "SELECT 1" >"$work/one.sql"

lists="noapp app school region"
for l in $lists; do
  "$bin" sql "$l" >"$work/$l.sql"
  "${client[@]}" -N -B "$dbname" <"$work/$l.sql" | wc -l >"$work/$l.rows"
  : >"$work/$l.ours"; : >"$work/$l.ref"; : >"$work/$l.base"
done
for _ in $(seq "$rounds"); do
  for l in $lists; do
    "$bin" open "$l" 1 >>"$work/$l.ours"
    client_ms "$work/$l.sql" 3 >>"$work/$l.ref"
    client_ms "$work/one.sql" 3 >>"$work/$l.base"
  done
done
# The largest list by rows is the one whose memory is measured.
largest=$(for l in $lists; do echo "$(cat "$work/$l.rows") $l"; done | sort -n | tail -1 | cut -d' ' -f2)
"$bin" mem "$largest" >"$work/mem.txt"

/usr/bin/python3 - "$work" "$area" "$largest" $lists <<'PY'
import statistics, sys
work, area, largest, lists = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
def nums(name):
    return [float(x) for line in open("%s/%s" % (work, name)) for x in line.strip().split(",") if x]
names = {"noapp": "no choice", "app": "choices", "school": "school stage", "region": "registered pupils"}
worst = None
for l in lists:
    ours, ref, base = nums(l + ".ours"), nums(l + ".ref"), nums(l + ".base")
    rows = int(open("%s/%s.rows" % (work, l)).read())
    mo, mr, mb = statistics.median(ours), statistics.median(ref), statistics.median(base)
    fetch = max(mr - mb, 0.001)
    # The machine's load drifts between rounds: each round's opening is set
    # against the fetch of the same round, and the median of those is taken.
    ratio = statistics.median(o / max(r - b, 0.001) for o, r, b in zip(ours, ref, base))
    print("%-18s rows=%d open (ms): %s | client (ms): %s | SELECT 1 (ms): %s | ratio=%.2f" % (
        names[l], rows, " ".join("%.1f" % x for x in ours), " ".join("%.1f" % x for x in ref),
        " ".join("%.1f" % x for x in base), ratio))
    if worst is None or ratio > worst[0]:
        worst = (ratio, l, mo, fetch, rows)
ratio, l, mo, fetch, rows = worst
print("lists vs mariadb-client: ratio=%.2f slowest=%s rows=%d ours=%.1fms reference=%.1fms (medians; area %s)" % (
    ratio, names[l], rows, mo, fetch, area))
rows, idle, peak = (int(x) for x in open(work + "/mem.txt").read().split())
per_row = (peak - idle) * 1024.0 / max(rows, 1)
print("largest list memory: %s rows=%d idle=%dKiB peak=%dKiB per-row=%.0fB (goal < 1024B)" % (
    names[largest], rows, idle, peak, per_row))
PY
