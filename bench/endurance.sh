#!/usr/bin/env bash
# A coordinator keeps the program open all day: every window of the main menu
# opened and closed through the menu, round after round, on the large demo
# region as the coordinator of its first area, with one list (participants
# with applications, N26) read again and exported in each round.  After each
# round: the resident memory, open file descriptors, database links and
# threads of the process.  Goal: from the second round on, memory grows by at
# most 1 MiB a round and the other three do not grow.
#
#   bench/run endurance [rounds=20] [item=N26]
#
# Environment as bench/run windows (VELMORA_BUILD, VELMORA_STACK_ENV,
# BENCH_WINDOWS_DB).  The session is read-only.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-20}
item=${2:-N26}
bench_db_var=BENCH_WINDOWS_DB
. "$here/large_region.sh"
large_region_load "SELECT COUNT(*) FROM \`$dbname\`.tkz_users WHERE roleID=4" 100000 "tkz_users, tkz_users4add, tkz_schools, tkz_userseducation,
  tkz_educationallist, tkz_application, tkz_statusparticipant"
bench_binary bench_windows
export QT_QPA_PLATFORM=offscreen
BENCH_WINDOWS_AREA=1 "$bin" endurance "$rounds" "$item"
