#!/usr/bin/env bash
# Median time of one cost-10 bcrypt hash: ours (bench_bcrypt) against python's
# bcrypt module, measured in short alternating rounds of the same run so that
# load from anything else on the machine falls on both alike.  Each process
# makes one untimed hash before the timed ones.
#   bench/run bcrypt [runs-per-side=15]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VELMORA_BUILD:-$root/build}
runs=${1:-15}
rounds=5
per=$(( (runs + rounds - 1) / rounds ))

bin="$build/bin/bench_bcrypt"
if [ ! -x "$bin" ]; then
  cmake --build "$build" --target bench_bcrypt >&2
fi

ours=$(mktemp) ref=$(mktemp)
trap 'rm -f "$ours" "$ref"' EXIT

for _ in $(seq $rounds); do
  "$bin" "$per" 10 >>"$ours"
  /usr/bin/python3 - "$per" >>"$ref" <<'PY'
import sys, time, bcrypt
password = "Пароль-bench-2024".encode("utf-8")
h = bcrypt.hashpw(password, bcrypt.gensalt(10, prefix=b"2a"))
for _ in range(int(sys.argv[1])):
    t0 = time.perf_counter()
    h = bcrypt.hashpw(password, bcrypt.gensalt(10, prefix=b"2a"))
    t1 = time.perf_counter()
    print("%.3f" % ((t1 - t0) * 1000.0))
assert bcrypt.checkpw(password, h)
PY
done

/usr/bin/python3 - "$ours" "$ref" <<'PY'
import statistics, sys
ours = [float(x) for x in open(sys.argv[1]).read().split()]
ref = [float(x) for x in open(sys.argv[2]).read().split()]
mo, mr = statistics.median(ours), statistics.median(ref)
print("runs: ours=%d reference=%d" % (len(ours), len(ref)))
print("ours (ms):      " + " ".join("%.1f" % x for x in ours))
print("reference (ms): " + " ".join("%.1f" % x for x in ref))
print("bcrypt vs python-bcrypt: ratio=%.2f ours=%.1fms reference=%.1fms" % (mo / mr, mo, mr))
PY
