#!/usr/bin/env bash
# The application export on the large demo region: the full form of every
# regional entry of area 1, as a workbook and as an HTML page, each against
# the mariadb command-line client fetching the same SQL in --batch mode, in
# alternating rounds of one run.  Goals: the workbook <= 2.5x the fetch, the
# HTML page <= 2x.  Beside them the writer's own limit: the same cells written
# by libxlsxwriter alone, in constant-memory mode (inline strings, the options
# the program uses) and with its shared string table, and the sheet's
# compression alone.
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
bench_db_var=BENCH_APPEXPORT_DB
. "$here/large_region.sh"
large_region_load "$(large_region_pupils_sql)" 40000 "tkz_application, tkz_users, tkz_users4add, tkz_schools,
  tkz_usersmentor, tkz_maintainer, tkz_areas, tkz_educationallist"

bench_binary bench_appexport
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The statement exactly as the window builds it.
"$bin" sql >"$work/full.sql"
rows=$("${client[@]}" -N -B "$dbname" <"$work/full.sql" | wc -l)

xlsx=() html=() ref=() base=() raw=()
for _ in $(seq "$rounds"); do
  xlsx+=("$("$bin" run xlsx 1)")
  html+=("$("$bin" run html 1)")
  reference_runs "$work/full.sql" 2
  raw+=("$("$bin" raw cm "$work")")
done
mkdir -p "$work/sst"
shared=$("$bin" raw sst "$work/sst")
deflate=$(/usr/bin/python3 "$here/sheet_zlib.py" "$work/raw.xlsx")

/usr/bin/python3 - "$rows" "$rounds" "${xlsx[@]}" "${html[@]}" -- "${ref[@]}" -- "${base[@]}" -- "${raw[@]}" -- "$shared" "$deflate" "$(uptime)" <<'PY'
import statistics, sys
rows, rounds = int(sys.argv[1]), int(sys.argv[2])
tail = sys.argv[3:]
cut = [i for i, x in enumerate(tail) if x == "--"]
raw = [[float(x) for x in r.split()] for r in tail[cut[2] + 1:cut[3]]]
shared = [float(x) for x in tail[cut[3] + 1].split()]
deflate = dict(kv.split("=") for kv in tail[cut[3] + 2].split())
load = tail[cut[3] + 3]
rest = tail[:cut[2]]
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
    growth = max(int(r[3]) for r in runs)
    print("appexport %s vs mariadb-client: ratio=%.2f ours=%.1fms reference=%.1fms rows=%d written=%s peak=%.1fMiB"
          " (%.0f B per row above the idle program)"
          % (name, mo / fetch, mo, fetch, rows, written if written != "-1" else rows, peak, growth * 1024.0 / max(rows, 1)))
    # Each round's export beside the same round's fetches (two a round).
    fetches = [r - b for r, b in zip(ref, base)]
    own = [m / statistics.median(fetches[2 * i:2 * i + 2]) for i, m in enumerate(ms)]
    print("the rounds' own ratios: %s (median %.2f)" % (" ".join("%.2f" % x for x in own), statistics.median(own)))
    if name == "workbook":
        rw = statistics.median(r[0] for r in raw)
        rc = statistics.median(r[1] for r in raw)
        print("raw libxlsxwriter, constant memory (the program's options), the same %d cells: write %.0fms + close %.0fms = %.0fms"
              % (int(deflate["cells"]), rw, rc, rw + rc))
        print("raw libxlsxwriter, shared strings: write %.0fms + close %.0fms = %.0fms, peak %.0f B per row"
              " (constant memory: %.0f B)" % (shared[0], shared[1], shared[0] + shared[1],
                                                shared[3] * 1024 / shared[4], raw[0][3] * 1024 / raw[0][4]))
        print("sheet XML %s B, %s B per cell; zlib alone: level 6 %sms, level 1 %sms"
              % (deflate["xml_bytes"], deflate["bytes_per_cell"], deflate["level6_ms"], deflate["level1_ms"]))
        print("the bound: the fetch + the writer's close (the part after the last row) = %.0fms, ratio %.2f"
              % (fetch + rc, (fetch + rc) / fetch))
        print("appexport workbook vs raw-libxlsxwriter: ratio=%.2f ours=%.0fms raw=%.0fms shared-strings=%.0fms"
              % (mo / (rw + rc), mo, rw + rc, shared[0] + shared[1]))
print("client run (ms):      " + " ".join("%.1f" % x for x in ref))
print("client SELECT 1 (ms): " + " ".join("%.1f" % x for x in base))
print("load: " + load.strip())
PY
