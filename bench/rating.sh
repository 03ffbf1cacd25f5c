#!/usr/bin/env bash
# The municipal rating on the large demo region: reading the rating of the
# olympiad with about 20,000 municipal-stage entries in the first area
# (readData until the grid's model holds every row) against the mariadb
# command-line client fetching the same SQL in --batch mode, in alternating
# rounds of one run; then the import of a 5,000-row score workbook and the
# export of the whole rating with mentors.  Goals: ratio <= 1.3, import and
# export each under one second.
#
#   bench/run rating [rounds=5]
#
# Environment: VELMORA_BUILD (build folder, default <repo>/build),
# VELMORA_STACK_ENV (the stack's settings, default <repo>/.run/stack.env; the
# stack is started when it is missing), BENCH_RATING_DB (default velmora_large:
# made and loaded with db/load_demo.sh --size large when absent).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-5}
bench_db_var=BENCH_RATING_DB
. "$here/large_region.sh"
large_region_load "$(large_region_stage_sql)" 15000 "tkz_application, tkz_users, tkz_schools, tkz_statusparticipant,
  tkz_usersmentor, tkz_users4add"

bench_binary bench_rating
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The statement exactly as the window assembles it.
"$bin" sql >"$work/rating.sql"
rows=$("${client[@]}" -N -B "$dbname" <"$work/rating.sql" | wc -l)

ours=() ref=() base=()
for _ in $(seq "$rounds"); do
  ours+=("$("$bin" read 3)")
  reference_runs "$work/rating.sql" 3
done

"$bin" import 5000 >"$work/import.txt"
mkdir -p "$work/out"
"$bin" export "$work/out" >"$work/export.txt"

/usr/bin/python3 - "$rows" "$work/import.txt" "$work/export.txt" "${#ours[@]}" "${ours[@]}" "${ref[@]}" -- "${base[@]}" <<'PY'
import statistics, sys
rows = int(sys.argv[1])
imp = open(sys.argv[2]).read().split()
exp = open(sys.argv[3]).read().split()
n = int(sys.argv[4])
rest = sys.argv[5:]
ours = [float(x) for run in rest[:n] for x in run.split(",")]
cut = rest.index("--")
ref = [float(x) for x in rest[n:cut]]
base = [float(x) for x in rest[cut + 1:]]
mo, mr, mb = statistics.median(ours), statistics.median(ref), statistics.median(base)
fetch = mr - mb
print("rating rows: %d (olympiad 9, area 1, classes 1-11)" % rows)
print("readData (ms):        " + " ".join("%.1f" % x for x in ours))
print("client run (ms):      " + " ".join("%.1f" % x for x in ref))
print("client SELECT 1 (ms): " + " ".join("%.1f" % x for x in base))
print("import of %s rows: %s s (%s names found)" % (imp[0], imp[1], imp[2]))
print("export of %s rows with mentors: %s s (%s pupils of the olympiad have a mentor)" % (exp[0], exp[1], exp[2]))
print("rating vs mariadb-client (whole client run): ratio=%.2f ours=%.1fms reference=%.1fms" % (mo / mr, mo, mr))
print("rating vs mariadb-client: ratio=%.2f ours=%.1fms reference=%.1fms" % (mo / fetch, mo, fetch))
PY
