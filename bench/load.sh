#!/usr/bin/env bash
# Many coordinators on one server: N workstations (bench_load, each signed in
# as the coordinator of its own area of the large demo region) working at
# once for a bounded time through the windows themselves, then the database
# checked against what each reported.  Three rounds on a database of its own:
#   single   1 process, the single-process reference of each action's p95;
#   load     N processes for S seconds;
#   restart  N processes while the database server is stopped and started
#            again in the middle: each must carry on by itself.
# and, where BENCH_LOAD_ROUNDS names them, two rounds of users who pause as
# users do between actions (reading the screen: an exponential pause of mean
# BENCH_LOAD_PAUSE_MS, default 3000 ms, seeded per process):
#   paused-single  1 process with the pauses, the reference of each p95, for
#                  BENCH_LOAD_PAUSED_SINGLE_SECONDS (default five times S);
#   paused         N processes with the pauses;
#                    load-paused: processes=N actions=... violations=... p95-ratio-max=R (ACTION)
#                  and, from the server's slow log (all statements while the
#                  two rounds run), the server's time per statement kind in
#                  each, so a slower action shows whether the server or the
#                  workstation took the time:
#                    load-paused-server: statements=... p95=A ms (1 process B ms) kind-ratio-max=R (KIND)
#   saturation     back to back with 1, 5, 10 and N processes, S seconds each:
#                  where the actions a second bend as processes grow;
#                    load-saturation: 1=A/s 5=B/s 10=C/s N=D/s violations=...
# Each round starts from the same data (the tables the load writes are put
# back from a pristine copy made once); the last round's writes stay until
# the next run.  Per action kind: count, p50/p95/p99
# ms of the actions that succeeded, errors by class; the invariants; and
#   load: processes=N actions=... violations=... errors=... p95-ratio-max=... restart=ok|...
#
#   bench/run load [--processes N] [--seconds S] [--single-seconds S1]
#                  [--restart-seconds S2] [--cluster]
#
# --cluster: the nodes of .run/cluster.env (scripts/stack cluster up); every
# process is given the three as its profile's servers, in order, and writes
# through the first synced one; the restart round restarts node 2.  Two more
# rounds there (BENCH_LOAD_ROUNDS names the rounds to run; with --cluster
# the default is "single load restart shared writer-stop"):
#   shared       N processes in pairs, each pair two coordinators of one
#                area on the same random course: they race on the same
#                pupils (">", "<", ">>", choices, scores) and register the
#                same logins;
#                  load-shared-area: processes=N nodes=3 actions=... violations=...
#   writer-stop  N processes; the writing node (node 1) stops halfway and
#                stays down to the end: every process must move to node 2;
#                  load-writer-stop: processes=N nodes=3 actions=... violations=... moved=...
#
# Environment: VELMORA_BUILD, VELMORA_STACK_ENV (the stack, default
# <repo>/.run/stack.env: never the shared stack, this benchmark writes and
# restarts its server), BENCH_LOAD_DB (default velmora_load), BENCH_LOAD_KEEP
# (a folder to keep the logs in), BENCH_LOAD_ROUNDS (default "single load
# restart").
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
processes=20 seconds=180 single_seconds=60 restart_seconds=60 cluster=0
while [ $# -gt 0 ]; do
  case "$1" in
    --processes) processes=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --single-seconds) single_seconds=$2; shift 2 ;;
    --restart-seconds) restart_seconds=$2; shift 2 ;;
    --cluster) cluster=1; shift ;;
    *) echo "usage: bench/run load [--processes N] [--seconds S] [--single-seconds S] [--restart-seconds S] [--cluster]" >&2
       exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BENCH_LOAD_DB=${BENCH_LOAD_DB:-velmora_load}
ports=()
if [ "$cluster" = 1 ]; then
  cenv=${VELMORA_CLUSTER_ENV:-$root/.run/cluster.env}
  [ -f "$cenv" ] || { echo "load: no $cenv (scripts/stack cluster up writes it)" >&2; exit 1; }
  # The demo account's password comes with the single server's settings.
  demo=$(grep -h '^VELMORA_DEMO_' "$root/.run/stack.env" 2>/dev/null || true)
  # shellcheck disable=SC1090
  (set -a; . "$cenv"; set +a
   [ -n "${VELMORA_DEMO_PASSWORD:-}" ] || echo "$demo"
   [ -z "${VELMORA_DEMO_PASSWORD:-}" ] \
     || printf 'VELMORA_DEMO_LOGIN=%s\nVELMORA_DEMO_PASSWORD=%s\n' "$VELMORA_DEMO_LOGIN" "$VELMORA_DEMO_PASSWORD"
   read -r -a p <<<"$VELMORA_CLUSTER_PORTS"
   printf 'VELMORA_DB_HOST=%s\nVELMORA_DB_PORT=%s\nVELMORA_DB_USER=%s\nVELMORA_DB_PASSWORD=%s\nVELMORA_DB_CA=%s\nVELMORA_CLUSTER_PORTS="%s"\n' \
     "${VELMORA_CLUSTER_HOST:-127.0.0.1}" "${p[0]}" "$VELMORA_DB_USER" "$VELMORA_DB_PASSWORD" \
     "$VELMORA_CLUSTER_CA" "$VELMORA_CLUSTER_PORTS") >"$work/stack.env"
  export VELMORA_STACK_ENV=$work/stack.env
fi
bench_db_var=BENCH_LOAD_DB
. "$here/large_region.sh"
# A stress run stays on this machine: twenty workstations are not sent to a
# server anyone else uses.
case "$VELMORA_DB_HOST" in
  127.0.0.1|localhost) ;;
  *) echo "load: the server must be on 127.0.0.1, not $VELMORA_DB_HOST" >&2; exit 2 ;;
esac
if [ "$cluster" = 1 ]; then
  read -r -a ports <<<"$VELMORA_CLUSTER_PORTS"
else
  ports=("$VELMORA_DB_PORT")
fi
# What each process's profile names as its servers.
servers=""
for p in "${ports[@]}"; do servers+="${servers:+,}$VELMORA_DB_HOST:$p"; done
large_region_load "$(large_region_entries_sql)" 100000 "tkz_application, tkz_users"
sql() { "${client[@]}" -N -B "$dbname" "$@"; }

# ---- setup, once: a coordinator per area and the pristine copy.
# The demo region has one coordinator (area 1, the demo account); the others
# get an account each with the same password, "coordinator<area>@velmora.local".
written="tkz_application tkz_users tkz_users4add tkz_users3add tkz_userseducation tkz_usersmentor"
pristine=${dbname}_pristine
if [ "$(sql -e "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='$pristine' AND table_name='tkz_application'")" != 1 ]; then
  echo "load: coordinators of every area, and the pristine copy of what the load writes ..." >&2
  sql -e "INSERT INTO tkz_users (roleID, surname, name, patronymic, phone, email, password, areaID, schoolID,
            dateCreate, dateLastEnter, isActive)
          SELECT 3, d.surname, d.name, d.patronymic, d.phone, CONCAT('coordinator', a.id, '@velmora.local'),
            d.password, a.id, (SELECT MIN(s.id) FROM tkz_schools s WHERE s.area_id=a.id), d.dateCreate, NULL, 1
          FROM tkz_users d, tkz_areas a
          WHERE d.email='$VELMORA_DEMO_LOGIN' AND a.id<>d.areaID
            AND NOT EXISTS (SELECT 1 FROM tkz_users c WHERE c.roleID=3 AND c.areaID=a.id AND c.isActive=1)"
  "${client[@]}" -e "DROP DATABASE IF EXISTS \`$pristine\`; CREATE DATABASE \`$pristine\`"
  for t in $written; do
    "${client[@]}" -e "CREATE TABLE \`$pristine\`.$t LIKE \`$dbname\`.$t;
                       INSERT INTO \`$pristine\`.$t SELECT * FROM \`$dbname\`.$t"
  done
fi
logins=()
while read -r area login; do logins[$area]=$login; done < <(sql -e "
  SELECT areaID, MIN(email) FROM tkz_users WHERE roleID=3 AND isActive=1 AND email IS NOT NULL
  GROUP BY areaID ORDER BY areaID")
areas=(${!logins[@]})

reset_data() {
  local t0=$SECONDS t
  for t in $written; do
    "${client[@]}" "$dbname" -e "SET FOREIGN_KEY_CHECKS=0; TRUNCATE $t; INSERT INTO $t SELECT * FROM \`$pristine\`.$t"
  done
  sql -e "ANALYZE TABLE tkz_application, tkz_users, tkz_userseducation" >/dev/null
  # The other nodes of a cluster apply the restored tables after node 1 has
  # committed them, and a write of theirs meeting that work is aborted: the
  # round starts once every node has caught up (wsrep_sync_wait makes the read
  # wait for what the node has received).
  if [ "$cluster" = 1 ]; then
    local p
    for p in "${ports[@]}"; do
      "${client[@]}" -P"$p" -N -B "$dbname" -e "SET SESSION wsrep_sync_wait=1;
        SELECT COUNT(*) FROM tkz_application WHERE id < 0" >/dev/null
    done
  fi
  echo "load: data put back in $((SECONDS - t0)) s" >&2
}

bench_binary bench_load
export QT_QPA_PLATFORM=offscreen

# The server's own time per statement: its slow log, kept in a table with
# every statement (long_query_time 0) while a pausing round runs, read for
# this database only, then switched back as it was.  Set per new session:
# the processes connect after it is on.
server_sql() {
  if [ "$cluster" = 1 ]; then "$root/scripts/stack" cluster root-sql 1 "$@"
  else "$root/scripts/stack" root-sql "$@"; fi
}
slow_log_saved=""
slow_log_on() {
  slow_log_saved=$(server_sql -N -B -e "SELECT CONCAT_WS(' ', @@global.log_output, @@global.slow_query_log, @@global.long_query_time)" 2>/dev/null) \
    || { echo "load: no access to the server's slow log, no server times" >&2; return 0; }
  server_sql -e "SET GLOBAL slow_query_log=0; TRUNCATE mysql.slow_log;
                 SET GLOBAL log_output='TABLE', long_query_time=0, slow_query_log=1"
}
slow_log_off() {  # slow_log_off FILE
  [ -n "$slow_log_saved" ] || return 0
  local out on secs
  read -r out on secs <<<"$slow_log_saved"
  server_sql -e "SET GLOBAL slow_query_log=0"
  server_sql -N -B --raw -e "SELECT TIME_TO_SEC(query_time) * 1000, REPLACE(REPLACE(sql_text, '\n', ' '), '\t', ' ')
                             FROM mysql.slow_log WHERE db='$dbname'" >"$1"
  server_sql -e "TRUNCATE mysql.slow_log; SET GLOBAL log_output='$out', long_query_time=$secs, slow_query_log=$on"
  slow_log_saved=""
}
trap 'slow_log_off /dev/null || true; rm -rf "$work"' EXIT

# run_round NAME PROCESSES SECONDS EVENT(none|restart|stop-writer) [PAIRED(0|1)] [PAUSE_MS]
run_round() {
  local name=$1 n=$2 secs=$3 event=$4 paired=${5:-0} pause=${6:-0} i k area pids=() dir=$work/$1 extra
  mkdir -p "$dir"
  reset_data
  echo "load: round $name, $n processes, $secs s ..." >&2
  [ "$pause" = 0 ] || slow_log_on
  for i in $(seq 0 $((n - 1))); do
    # Paired: processes 2k and 2k+1 are two coordinators of one area on one course.
    k=$i extra=()
    [ "$paired" = 0 ] || { k=$((i / 2)); extra=(--pair "$k"); }
    [ "$pause" = 0 ] || extra+=(--pause-mean-ms "$pause")
    area=${areas[$((k % ${#areas[@]}))]}
    VELMORA_DB_HOST=$servers VELMORA_DB_PORT=${ports[0]} "$bin" --area "$area" --login "${logins[$area]}" \
      --password "$VELMORA_DEMO_PASSWORD" --seconds "$secs" --seed "$((k + 1))" --log "$dir/$i.jsonl" \
      "${extra[@]}" >"$dir/$i.out" 2>&1 &
    pids+=($!)
  done
  echo "" >"$dir/restart"
  if [ "$event" != none ]; then
    sleep $((secs / 2))
    local from to
    from=$(date +%s%3N)
    if [ "$event" = stop-writer ]; then
      "$root/scripts/stack" cluster stop-node 1 >"$dir/restart.log" 2>&1 || echo "failed" >"$dir/restart.fail"
    elif [ "$cluster" = 1 ]; then
      "$root/scripts/stack" cluster restart-node 2 >"$dir/restart.log" 2>&1 || echo "failed" >"$dir/restart.fail"
    else
      "$root/scripts/stack" restart-db >"$dir/restart.log" 2>&1 || echo "failed" >"$dir/restart.fail"
    fi
    to=$(date +%s%3N)
    echo "$from $to" >"$dir/restart"
    [ -f "$dir/restart.fail" ] || echo "load: $event done ($(( (to - from) / 1000 )) s)" >&2
  fi
  local rc=0
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { rc=$?; echo "exit $rc" >>"$dir/$i.out"; }
  done
  [ "$pause" = 0 ] || slow_log_off "$work/$name.server"
  if [ "$event" = stop-writer ]; then
    # Node 1 back (it rejoins from the others) for the checks and the next round.
    "$root/scripts/stack" cluster start-node 1 >>"$dir/restart.log" 2>&1 || echo "node 1 did not come back" >&2
    echo "${ports[0]} ${ports[1]}" >"$dir/writer"
  fi
  if [ -n "${BENCH_LOAD_KEEP:-}" ]; then mkdir -p "$BENCH_LOAD_KEEP" && cp -r "$dir" "$BENCH_LOAD_KEEP/"; fi
}

check_round() {
  /usr/bin/python3 "$here/load/check.py" "$work/$1" "$1" "$dbname" "$pristine" "${client[@]}"
}

default_rounds="single load restart"
[ "$cluster" = 0 ] || default_rounds="$default_rounds shared writer-stop"
for r in ${BENCH_LOAD_ROUNDS:-$default_rounds}; do
  case $r in
    single) run_round single 1 "$single_seconds" none ;;
    load) run_round load "$processes" "$seconds" none ;;
    restart) run_round restart "$processes" "$restart_seconds" restart ;;
    shared) run_round shared "$processes" "$seconds" none 1 ;;
    # One pausing process acts about 30 times a minute: it runs five times
    # as long, so that each kind's p95 rests on enough of its actions.
    paused-single) run_round paused-single 1 "${BENCH_LOAD_PAUSED_SINGLE_SECONDS:-$((seconds * 5))}" none 0 \
                     "${BENCH_LOAD_PAUSE_MS:-3000}" ;;
    paused) run_round paused "$processes" "$seconds" none 0 "${BENCH_LOAD_PAUSE_MS:-3000}" ;;
    saturation)
      echo "$seconds" >"$work/saturation.seconds"
      for n in $(printf '%s\n' 1 5 10 "$processes" | sort -n -u); do
        run_round "sat-$n" "$n" "$seconds" none
        check_round "sat-$n" >"$work/sat-$n.txt"
      done
      continue ;;
    writer-stop)
      [ "$cluster" = 1 ] || { echo "load: the writer-stop round needs --cluster" >&2; continue; }
      run_round writer-stop "$processes" "$restart_seconds" stop-writer ;;
    *) echo "load: unknown round $r" >&2; continue ;;
  esac
  check_round "$r" >"$work/$r.txt"
done
/usr/bin/python3 "$here/load/check.py" --summary "$processes" "$work" "${#ports[@]}"
