# Sourced by the benchmarks of the participant reports: the stack's client and
# the large demo region, loaded once into a database of its own (the same one
# bench/rating.sh uses, BENCH_RATING_DB, default velmora_large).
#   after sourcing: $dbname, the client command "${client[@]}", fresh statistics.
root=${root:?}
envfile=${VELMORA_STACK_ENV:-$root/.run/stack.env}
dbname=${BENCH_RATING_DB:-velmora_large}
if [ ! -f "$envfile" ]; then
  "$root/scripts/stack" up >&2
fi
set -a
# shellcheck disable=SC1090
. "$envfile"
set +a
export MYSQL_PWD=$VELMORA_DB_PASSWORD BENCH_RATING_DB=$dbname
client=(mariadb --no-defaults --protocol=tcp -h"$VELMORA_DB_HOST" -P"$VELMORA_DB_PORT" -u"$VELMORA_DB_USER"
        --default-character-set=utf8mb4)
large_entries() {
  "${client[@]}" -N -B -e "SELECT COUNT(*) FROM \`$dbname\`.tkz_application WHERE areaID=1" 2>/dev/null || echo 0
}
if [ "$(large_entries)" -lt 100000 ]; then
  echo "loading the large demo region into $dbname (takes a few minutes) ..." >&2
  "${client[@]}" -e "DROP DATABASE IF EXISTS \`$dbname\`;
    CREATE DATABASE \`$dbname\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  "${client[@]}" "$dbname" <"$root/db/schema.sql"
  "$root/db/load_demo.sh" --size large --host "$VELMORA_DB_HOST" --port "$VELMORA_DB_PORT" \
    --user "$VELMORA_DB_USER" --database "$dbname" >&2
fi
"${client[@]}" "$dbname" -e "ANALYZE TABLE tkz_application, tkz_users, tkz_schools, tkz_statusparticipant,
  tkz_usersmentor, tkz_users4add, tkz_periods, tkz_educationallist" >/dev/null
