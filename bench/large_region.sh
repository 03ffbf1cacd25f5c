# Sourced by the benchmarks on the large demo region: the stack's client and
# the large demo region, loaded once into a database of its own (velmora_large
# unless the benchmark's variable names another).
#
#   before sourcing: root (the repository); bench_db_var, the variable naming
#     the database (default BENCH_RATING_DB), exported with the name used.
#   after sourcing: $dbname, the client command "${client[@]}", MYSQL_PWD and
#     the functions below.
root=${root:?}
bench_db_var=${bench_db_var:-BENCH_RATING_DB}
envfile=${VELMORA_STACK_ENV:-$root/.run/stack.env}
dbname=${!bench_db_var:-velmora_large}
if [ ! -f "$envfile" ]; then
  "$root/scripts/stack" up >&2
fi
set -a
# shellcheck disable=SC1090
. "$envfile"
set +a
export MYSQL_PWD=$VELMORA_DB_PASSWORD
export "$bench_db_var=$dbname"
client=(mariadb --no-defaults --protocol=tcp -h"$VELMORA_DB_HOST" -P"$VELMORA_DB_PORT" -u"$VELMORA_DB_USER"
        --default-character-set=utf8mb4)

# large_region_load COUNT_SQL MINIMUM TABLES: loads the large region into
# $dbname unless COUNT_SQL (naming its tables as `$dbname`.table) already
# gives at least MINIMUM, then refreshes the statistics of TABLES, so the
# server plans from the indexes rather than from the statistics of the empty
# tables right after a bulk load.
large_region_load() {
  local count
  count=$("${client[@]}" -N -B -e "$1" 2>/dev/null || echo 0)
  if [ "$count" -lt "$2" ]; then
    echo "loading the large demo region into $dbname (takes a few minutes) ..." >&2
    "${client[@]}" -e "DROP DATABASE IF EXISTS \`$dbname\`;
      CREATE DATABASE \`$dbname\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
    "${client[@]}" "$dbname" <"$root/db/schema.sql"
    "$root/db/load_demo.sh" --size large --host "$VELMORA_DB_HOST" --port "$VELMORA_DB_PORT" \
      --user "$VELMORA_DB_USER" --database "$dbname" >&2
  fi
  "${client[@]}" "$dbname" -e "ANALYZE TABLE $3" >/dev/null
}

# The common check: the region's entries in the first area.
large_region_entries_sql() {
  echo "SELECT COUNT(*) FROM \`$dbname\`.tkz_application WHERE areaID=1"
}

# The olympiad of about 20,000 municipal-stage entries in the first area.
large_region_stage_sql() {
  echo "SELECT COUNT(*) FROM \`$dbname\`.tkz_application
    WHERE areaID=1 AND levelolimpID=2 AND educationlListID=9
      AND periodID=(SELECT id FROM \`$dbname\`.tkz_periods WHERE active=1)"
}

# The pupils of the first area.
large_region_pupils_sql() {
  echo "SELECT COUNT(*) FROM \`$dbname\`.tkz_users WHERE areaID=1 AND roleID=4"
}

# bench_binary TARGET: builds the benchmark's program; sets $bin.
bench_binary() {
  local build=${build:-${VELMORA_BUILD:-$root/build}}
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja >&2
  fi
  cmake --build "$build" --target "$1" >&2
  bin="$build/bin/$1"
}

# client_ms FILE [ATTEMPTS=1]: milliseconds of one client run of FILE in
# --batch mode.  One client run costs its start and connection as well; the
# benchmarks measure that with SELECT 1 and take it off, so the reference is
# the fetch.  With ATTEMPTS > 1 a fetch the server fails (its temporary files
# sit on a /tmp that other work on this machine clears) is run again, as the
# program's is.
client_ms() {
  local t0 t1 attempt
  for attempt in $(seq "${2:-1}"); do
    t0=$(date +%s%N)
    if "${client[@]}" --batch "$dbname" <"$1" >/dev/null; then break; fi
  done
  t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", (b - a) / 1000000 }'
}

# reference_runs FILE N: N client runs of FILE, each followed by one of
# SELECT 1 (the client's start and connection, taken off the fetch); appends
# their milliseconds to the arrays ref and base.  Needs $work.
reference_runs() {
  local i
  [ -f "$work/one.sql" ] || echo "SELECT 1" >"$work/one.sql"
  for i in $(seq "$2"); do
    ref+=("$(client_ms "$1")")
    base+=("$(client_ms "$work/one.sql")")
  done
}
