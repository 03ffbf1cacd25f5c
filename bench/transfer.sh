#!/usr/bin/env bash
# File-server transfers against the curl command line, in alternating rounds
# of one run, both against the same file-server stand-in (scripts/fileserver.py
# on a free loopback port):
#   - a 50 MiB work uploaded as the upload window sends it, against curl -F
#     sending the same multipart POST (same parts, types, headers);
#   - 200 works of 1 MiB downloaded as the download window fetches them (the
#     same number at a time), against curl --parallel with that parallelism;
#   - what of that is the durable replacement of each file (temporary file,
#     fsync, rename: a download never leaves a partial work, and a saved one
#     survives a power cut), timed apart: the same 200 files written the
#     download's way against written plainly, as curl does.
# Each side is timed as a whole process run.  Goals: upload ratio <= 1.2,
# download ratio <= 1.2.
#
#   bench/run transfer [rounds=5]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${VELMORA_BUILD:-$root/build}
rounds=${1:-5}
parallel=4   # TFormWorkLoadOriginal::kParallel

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja >&2
fi
cmake --build "$build" --target bench_transfer >&2
bin="$build/bin/bench_transfer"

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/files/untestedwork" "$work/out"
/usr/bin/python3 "$root/scripts/fileserver.py" --port 0 --storage "$work/files" >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 1 80); do grep -q ready "$work/server.out" && break; sleep 0.25; done
port=$(awk '/^port /{print $2}' "$work/server.out")
base="http://127.0.0.1:$port/"
url="${base}hostUploadWork.php"
ua="Mozilla/5.0 (Windows; U; Windows NT 5.1; ru; rv:1.9.0.5) Gecko/2008120122 Firefox/3.0.5"
accept="text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"

head -c 52428800 /dev/urandom >"$work/Иванов Иван Иванович.pdf"
for i in $(seq 1 200); do
  head -c 1048576 /dev/urandom >"$work/files/untestedwork/MAT_5_2_$i.pdf"
  echo "MAT_5_2_$i.pdf"
done >"$work/list.txt"
: >"$work/curl.cfg"
while read -r name; do
  printf 'url = "%suntestedwork/%s"\noutput = "%s/out/%s"\n' "$base" "$name" "$work" "$name" >>"$work/curl.cfg"
done <"$work/list.txt"

ms() {   # wall time of a command, in milliseconds
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) / 1000000 }'
}
curl_upload() {
  curl -sS --fail -o /dev/null -A "$ua" -H "Accept: $accept" -H "Expect:" -e "$url" \
    -F "attach=@$work/Иванов Иван Иванович.pdf;type=application/x-rar-compressed" \
    -F "newNameFile=BENCH_1_1_1.pdf" -F "NameCodeFile=BENCH_1_1_1.pdf" -F "userID=1" "$url"
}
curl_download() {
  curl -sS --no-progress-meter --fail --parallel --parallel-max "$parallel" -A "$ua" -H "Accept: $accept" -K "$work/curl.cfg"
}
ours_download() {
  "$bin" download "$base" "$work/list.txt" "$work/out" "$parallel"
}

up_ours=() up_ref=() down_ours=() down_ref=() durable=() plain=()
for _ in $(seq "$rounds"); do
  up_ours+=("$(ms "$bin" upload "$url" "$work/Иванов Иван Иванович.pdf")")
  up_ref+=("$(ms curl_upload)")
  rm -f "$work"/out/*
  down_ours+=("$(ms ours_download)")
  [ "$(ls "$work/out" | wc -l)" = 200 ] || { echo "our download left $(ls "$work/out" | wc -l) files" >&2; exit 1; }
  rm -f "$work"/out/*
  down_ref+=("$(ms curl_download)")
  [ "$(ls "$work/out" | wc -l)" = 200 ] || { echo "curl left $(ls "$work/out" | wc -l) files" >&2; exit 1; }
  rm -f "$work"/out/*
  durable+=("$(ms "$bin" replace "$work/list.txt" "$work/out" "$parallel" durable)")
  rm -f "$work"/out/*
  plain+=("$(ms "$bin" replace "$work/list.txt" "$work/out" "$parallel" plain)")
  rm -f "$work"/out/*
done
cmp "$work/Иванов Иван Иванович.pdf" "$work/files/untestedwork/BENCH_1_1_1.pdf"

/usr/bin/python3 - "$rounds" "${up_ours[@]}" "${up_ref[@]}" "${down_ours[@]}" "${down_ref[@]}" \
  "${durable[@]}" "${plain[@]}" "$parallel" <<'PY'
import statistics, sys
n = int(sys.argv[1])
v = [float(x) for x in sys.argv[2:2 + 6 * n]]
par = sys.argv[2 + 6 * n]
uo, ur, do, dr, wd, wp = (v[i * n:(i + 1) * n] for i in range(6))
def line(name, ours, ref, extra):
    mo, mr = statistics.median(ours), statistics.median(ref)
    print("%s (ms): ours %s | curl %s" % (name, " ".join("%.0f" % x for x in ours), " ".join("%.0f" % x for x in ref)))
    return "%s vs curl: ratio=%.2f ours=%.0fms reference=%.0fms %s" % (name, mo / mr, mo, mr, extra)
a = line("upload", uo, ur, "(52,428,800 bytes, multipart POST)")
b = line("download", do, dr, "(200 works of 1 MiB, %s at a time)" % par)
print("file writing alone (ms): durable %s | plain %s" % (" ".join("%.0f" % x for x in wd), " ".join("%.0f" % x for x in wp)))
md, mp = statistics.median(wd), statistics.median(wp)
print(a)
print(b)
print("durable replacement of 200 files of 1 MiB, %s at a time: %.0fms against %.0fms written plainly "
      "(costs %.0fms, %.2fms a file)" % (par, md, mp, md - mp, (md - mp) / 200))
PY
