#!/usr/bin/env bash
# Loads the demo region into a database that already holds db/schema.sql.
#
#   db/load_demo.sh [--size small|large] [--out DIR]
#                   (--socket PATH | --host HOST [--port PORT]) [--user USER]
#                   [--password PASSWORD] --database NAME
#
# Generates the data with db/gen_demo.py (into DIR, or a temporary folder that
# is removed afterwards) and feeds demo.sql to the mariadb client with
# LOAD DATA LOCAL INFILE, so the server must allow local_infile (MariaDB does
# by default).  The password travels in MYSQL_PWD, not on the command line:
# set it in the environment (--password puts it on this script's own).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

size=small out="" socket="" host="" port="" user="" database=""
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --socket) socket=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --user) user=$2; shift 2 ;;
    --password) export MYSQL_PWD=$2; shift 2 ;;
    --database) database=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "load_demo.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$database" ]; then
  echo "load_demo.sh: --database is required" >&2
  exit 2
fi

conn=(--no-defaults --local-infile=1 --default-character-set=utf8mb4)
if [ -n "$socket" ]; then
  conn+=(--socket="$socket")
else
  conn+=(--protocol=tcp -h"${host:-127.0.0.1}")
  [ -n "$port" ] && conn+=(-P"$port")
fi
[ -n "$user" ] && conn+=(-u"$user")

if [ -z "$out" ]; then
  out=$(mktemp -d "${TMPDIR:-/tmp}/velmora-demo.XXXXXX")
  trap 'rm -rf "$out"' EXIT
fi

/usr/bin/python3 "$here/gen_demo.py" --size "$size" --out "$out"
mariadb "${conn[@]}" "$database" <"$out/demo.sql"
# Fresh statistics: right after a bulk load the server would plan the large
# lists from the empty tables' numbers.
mariadb "${conn[@]}" "$database" -e "ANALYZE TABLE tkz_application, tkz_users, tkz_users4add, tkz_usersmentor, tkz_schools, tkz_userseducation" >/dev/null
echo "demo data loaded into $database"
