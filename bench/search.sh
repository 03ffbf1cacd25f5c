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
envfile=${VELMORA_STACK_ENV:-$root/.run/stack.env}
dbname=${BENCH_SEARCH_DB:-velmora_large}

if [ ! -f "$envfile" ]; then
  "$root/scripts/stack" up >&2
fi
set -a
# shellcheck disable=SC1090
. "$envfile"
set +a
export MYSQL_PWD=$VELMORA_DB_PASSWORD
client=(mariadb --no-defaults --protocol=tcp -h"$VELMORA_DB_HOST" -P"$VELMORA_DB_PORT" -u"$VELMORA_DB_USER"
        --default-character-set=utf8mb4)

# The large region, loaded once into a database of its own (shared with the
# rating benchmark).
pupils() {
  "${client[@]}" -N -B -e "SELECT COUNT(*) FROM \`$dbname\`.tkz_users WHERE areaID=1 AND roleID=4" 2>/dev/null || echo 0
}
if [ "$(pupils)" -lt 40000 ]; then
  echo "loading the large demo region into $dbname (takes a few minutes) ..." >&2
  "${client[@]}" -e "DROP DATABASE IF EXISTS \`$dbname\`;
    CREATE DATABASE \`$dbname\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  "${client[@]}" "$dbname" <"$root/db/schema.sql"
  "$root/db/load_demo.sh" --size large --host "$VELMORA_DB_HOST" --port "$VELMORA_DB_PORT" \
    --user "$VELMORA_DB_USER" --database "$dbname" >&2
fi
"${client[@]}" "$dbname" -e "ANALYZE TABLE tkz_users, tkz_users4add" >/dev/null

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja >&2
fi
cmake --build "$build" --target bench_search >&2
bin="$build/bin/bench_search"
export QT_QPA_PLATFORM=offscreen BENCH_SEARCH_DB=$dbname

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The statement exactly as the window runs it, its parameters written in.
"$bin" sql "$typed" >"$work/search.sql"
rows=$("${client[@]}" -N -B "$dbname" <"$work/search.sql" | wc -l)

# One client run costs its start and connection as well; that part is
# measured with a trivial query and taken off, so the reference is the fetch.
client_ms() {
  local t0 t1
  t0=$(date +%s%N)
  "${client[@]}" --batch "$dbname" <"$1" >/dev/null
  t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", (b - a) / 1000000 }'
}
echo "SELECT 1" >"$work/one.sql"
ours=() ref=() base=() found=0
for _ in $(seq "$rounds"); do
  "$bin" read 3 "$typed" >"$work/read.txt"
  ours+=("$(sed -n 1p "$work/read.txt")")
  found=$(sed -n 2p "$work/read.txt")
  for _ in 1 2 3; do
    ref+=("$(client_ms "$work/search.sql")")
    base+=("$(client_ms "$work/one.sql")")
  done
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
