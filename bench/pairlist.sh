#!/usr/bin/env bash
# The regional application list on the large demo region: reading the
# candidates of the olympiad with about 20,000 municipal-stage entries in the
# first area into the shown grid, against the mariadb command-line client
# fetching the same SQL in --batch mode, in alternating rounds of one run;
# then a header-click sort of that list and a ">>" of all of it.  The ">>" is
# timed from the click to both grids shown again, against the mariadb client
# running the statements it ran (the insert as sent and the two list reads) in
# one session and one transaction, in alternating rounds; after each side the
# entries it added are deleted again, untimed (a rollback would cost the
# client the undoing of every row, which ours never pays).
# Goals: ratio <= 1.3, the sort under half a second, ">>" ratio <= 1.2.
# ">>" writes (and takes its entries out again): run it on a database of its
# own, BENCH_PAIRLIST_DB=velmora_pairlist_<name>, never on a shared one.
#
#   bench/run pairlist [rounds=5]
#
# Environment: VELMORA_BUILD (build folder, default <repo>/build),
# VELMORA_STACK_ENV (the stack's settings, default <repo>/.run/stack.env; the
# stack is started when it is missing), BENCH_PAIRLIST_DB (default
# velmora_large: made and loaded with db/load_demo.sh --size large when absent).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-5}
bench_db_var=BENCH_PAIRLIST_DB
. "$here/large_region.sh"
large_region_load "$(large_region_stage_sql)" 15000 "tkz_application, tkz_users, tkz_schools"

bench_binary bench_pairlist
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The candidates' statement exactly as the window runs it.
"$bin" sql >"$work/candidates.sql"
rows=$("${client[@]}" -N -B "$dbname" <"$work/candidates.sql" | wc -l)

ours=() ref=() base=()
for _ in $(seq "$rounds"); do
  ours+=("$("$bin" read 3)")
  reference_runs "$work/candidates.sql" 3
done
"$bin" moves >"$work/moves.txt"

# ">>": ours and the client's run of the same statements, alternating.
add_ours=() add_ref=() add_base=() added=0
for _ in $(seq "$rounds"); do
  read -r ms added < <("$bin" addall "$work/addall.sql")
  add_ours+=("$ms")
  maxid=$("${client[@]}" -N -B "$dbname" -e "SELECT max(id) FROM tkz_application")
  add_ref+=("$(client_ms "$work/addall.sql")")
  "${client[@]}" "$dbname" -e "DELETE FROM tkz_application WHERE id > $maxid"
  add_base+=("$(client_ms "$work/one.sql")")
done

/usr/bin/python3 - "$rows" "$work/moves.txt" "$added" "${#ours[@]}" "${ours[@]}" "${ref[@]}" -- "${base[@]}" \
  -- "${add_ours[@]}" -- "${add_ref[@]}" -- "${add_base[@]}" <<'PY'
import statistics, sys
rows = int(sys.argv[1])
mv = open(sys.argv[2]).read().split()
added = int(sys.argv[3])
n = int(sys.argv[4])
rest = sys.argv[5:]
ours = [float(x) for run in rest[:n] for x in run.split(",")]
cuts = [i for i, x in enumerate(rest) if x == "--"]
ref = [float(x) for x in rest[n:cuts[0]]]
base = [float(x) for x in rest[cuts[0] + 1:cuts[1]]]
add_ours = [float(x) for x in rest[cuts[1] + 1:cuts[2]]]
add_ref = [float(x) for x in rest[cuts[2] + 1:cuts[3]]]
add_base = [float(x) for x in rest[cuts[3] + 1:]]
mo, mr, mb = statistics.median(ours), statistics.median(ref), statistics.median(base)
fetch = mr - mb
print("candidates: %d rows (olympiad 9, area 1); the grid shows %s" % (rows, mv[0]))
print("read and shown (ms):  " + " ".join("%.1f" % x for x in ours))
print("client run (ms):      " + " ".join("%.1f" % x for x in ref))
print("client SELECT 1 (ms): " + " ".join("%.1f" % x for x in base))
print("header-click sort by result: %s ms; by name: %s ms" % (mv[1], mv[2]))
print("\">>\" of all %s candidates (statement and both lists read again): %s ms; "
      "of which reading both lists again: %s ms, the statement about %.1f ms" % (mv[4], mv[3], mv[5], float(mv[3]) - float(mv[5])))
print("pairlist vs mariadb-client (whole client run): ratio=%.2f ours=%.1fms reference=%.1fms" % (mo / mr, mo, mr))
# The client's start and connection (its SELECT 1 run) are taken off its ">>" run.
add_fetch = [r - b for r, b in zip(add_ref, add_base)]
ma, mf = statistics.median(add_ours), statistics.median(add_fetch)
print("\">>\" ours (ms):                 " + " ".join("%.1f" % x for x in add_ours))
print("\">>\" client, less SELECT 1 (ms): " + " ".join("%.1f" % x for x in add_fetch))
print("addall vs mariadb-client (the insert and both reads, one transaction): ratio=%.2f ours=%.1fms reference=%.1fms added=%d"
      % (ma / mf, ma, mf, added))
print("pairlist vs mariadb-client: ratio=%.2f ours=%.1fms reference=%.1fms" % (mo / fetch, mo, fetch))
PY
