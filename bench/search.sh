#!/usr/bin/env bash
# The surname search on the large demo region: a common fragment searched
# among the pupils of the first area (about 50,000) from the "Найти" button
# until the grid's model holds every row, against the mariadb command-line
# client fetching the same SQL in --batch mode, in alternating rounds of one
# run.  Goal: ratio <= 1.3.  The default text, "Ков", is a prefix of many
# surnames whose encoding the search finds (a two-letter prefix leaves half a
# Base64 group and finds nothing).
#
#   bench/run search [rounds=5] [text=Ков]
#
# Environment: VELMORA_BUILD (build folder, default <repo>/build),
# VELMORA_STACK_ENV (the stack's settings, default <repo>/.run/stack.env; the
# stack is started when it is missing), BENCH_SEARCH_DB (default velmora_large:
# made and loaded with db/load_demo.sh --size large when absent).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-5}
typed=${2:-Ков}
bench_db_var=BENCH_SEARCH_DB
. "$here/large_region.sh"
large_region_load "$(large_region_pupils_sql)" 40000 "tkz_users, tkz_users4add"

bench_binary bench_search
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The statement exactly as the window runs it, its parameters written in.
"$bin" sql "$typed" >"$work/search.sql"
rows=$("${client[@]}" -N -B "$dbname" <"$work/search.sql" | wc -l)

ours=() ref=() base=() found=0
for _ in $(seq "$rounds"); do
  "$bin" read 3 "$typed" >"$work/read.txt"
  ours+=("$(sed -n 1p "$work/read.txt")")
  found=$(sed -n 2p "$work/read.txt")
  reference_runs "$work/search.sql" 3
done

/usr/bin/python3 - "$rows" "$found" "$typed" "${#ours[@]}" "${ours[@]}" "${ref[@]}" -- "${base[@]}" <<'PY'
import statistics, sys
rows, found, typed = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
n = int(sys.argv[4])
rest = sys.argv[5:]
ours = [float(x) for run in rest[:n] for x in run.split(",")]
cut = rest.index("--")
ref = [float(x) for x in rest[n:cut]]
base = [float(x) for x in rest[cut + 1:]]
mo, mr, mb = statistics.median(ours), statistics.median(ref), statistics.median(base)
fetch = mr - mb
print("search \"%s\": %d rows by the client, %d in the window's model (area 1)" % (typed, rows, found))
print("search (ms):          " + " ".join("%.1f" % x for x in ours))
print("client run (ms):      " + " ".join("%.1f" % x for x in ref))
print("client SELECT 1 (ms): " + " ".join("%.1f" % x for x in base))
print("search vs mariadb-client (whole client run): ratio=%.2f ours=%.1fms reference=%.1fms" % (mo / mr, mo, mr))
print("search vs mariadb-client: ratio=%.2f ours=%.1fms reference=%.1fms" % (mo / fetch, mo, fetch))
PY
