#!/usr/bin/env bash
# The application export on the large demo region: the full form of every
# regional entry of area 1, as a workbook and as an HTML page, each against
# the mariadb command-line client fetching the same SQL in --batch mode, in
# alternating rounds of one run.  Goal: the whole export <= 3x the fetch.
#
#   bench/run appexport [rounds=3]
#
# Environment: VELMORA_BUILD (build folder, default <repo>/build),
# VELMORA_STACK_ENV (the stack's settings, default <repo>/.run/stack.env; the
# stack is started when it is missing), BENCH_APPEXPORT_DB (default
# velmora_large: made and loaded with db/load_demo.sh --size large when absent).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-3}
envfile=${VELMORA_STACK_ENV:-$root/.run/stack.env}
dbname=${BENCH_APPEXPORT_DB:-velmora_large}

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

# The large region, loaded once into a database of its own (the same one the
# rating benchmark uses).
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
"${client[@]}" "$dbname" -e "ANALYZE TABLE tkz_application, tkz_users, tkz_users4add, tkz_schools,
  tkz_usersmentor, tkz_maintainer, tkz_areas, tkz_educationallist" >/dev/null

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja >&2
fi
cmake --build "$build" --target bench_appexport >&2
bin="$build/bin/bench_appexport"
export QT_QPA_PLATFORM=offscreen BENCH_APPEXPORT_DB=$dbname

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The statement exactly as the window builds it.
"$bin" sql >"$work/full.sql"
rows=$("${client[@]}" -N -B "$dbname" <"$work/full.sql" | wc -l)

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
xlsx=() html=() ref=() base=()
for _ in $(seq "$rounds"); do
  xlsx+=("$("$bin" run xlsx 1)")
  html+=("$("$bin" run html 1)")
  for _ in 1 2; do
    ref+=("$(client_ms "$work/full.sql")")
    base+=("$(client_ms "$work/one.sql")")
  done
done

/usr/bin/python3 - "$rows" "$rounds" "${xlsx[@]}" "${html[@]}" -- "${ref[@]}" -- "${base[@]}" <<'PY'
import statistics, sys
rows, rounds = int(sys.argv[1]), int(sys.argv[2])
rest = sys.argv[3:]
xlsx = [r.split() for r in rest[:rounds]]
html = [r.split() for r in rest[rounds:2 * rounds]]
cut1 = rest.index("--")
cut2 = rest.index("--", cut1 + 1)
ref = [float(x) for x in rest[cut1 + 1:cut2]]
base = [float(x) for x in rest[cut2 + 1:]]
mr, mb = statistics.median(ref), statistics.median(base)
fetch = mr - mb
for name, runs in (("workbook", xlsx), ("html", html)):
    ms = [float(r[0]) for r in runs]
    peak = max(int(r[2]) for r in runs) / 1024.0
    written = runs[-1][1]
    mo = statistics.median(ms)
    print("%s export (ms): %s" % (name, " ".join("%.1f" % x for x in ms)))
    print("appexport %s vs mariadb-client: ratio=%.2f ours=%.1fms reference=%.1fms rows=%d written=%s peak=%.1fMiB"
          % (name, mo / fetch, mo, fetch, rows, written if written != "-1" else rows, peak))
print("client run (ms):      " + " ".join("%.1f" % x for x in ref))
print("client SELECT 1 (ms): " + " ".join("%.1f" % x for x in base))
PY
