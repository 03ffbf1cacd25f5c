#!/usr/bin/env bash
# Export engine benchmark: a rating of 100,000 rows x 13 columns written four
# ways in one run -- through the Workbook engine, through hand-written
# libxlsxwriter calls producing the same cells and formats (constant memory:
# inline strings, the options the engine uses), the same calls with
# libxlsxwriter's shared string table instead, and through openpyxl's
# write-only mode.  Goals: ours/libxlsxwriter <= 1.3, ours/openpyxl <= 0.1.
# The C++ writers run BENCH_EXPORT_REPEAT times each (alternating, best time
# kept); openpyxl runs once.
#
# Environment: VELMORA_BUILD (build folder, default <repo>/build),
# BENCH_EXPORT_ROWS (default 100000), BENCH_EXPORT_REPEAT (default 3).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build=${VELMORA_BUILD:-$repo/build}
rows=${BENCH_EXPORT_ROWS:-100000}
repeat=${BENCH_EXPORT_REPEAT:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -G Ninja >&2
fi
cmake --build "$build" --target bench_export >&2
bench="$build/bin/bench_export"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

ours="" raw="" shared="" peak="" rawpeak="" sharedpeak=""
for ((i = 0; i < repeat; i++)); do
    out=$("$bench" ours "$work/ours.xlsx" "$rows")
    ours=$(min "$ours" "$(echo "$out" | field seconds)")
    peak=$(min "$peak" "$(echo "$out" | field peak_mib)")
    out=$("$bench" raw "$work/raw.xlsx" "$rows")
    raw=$(min "$raw" "$(echo "$out" | field seconds)")
    rawpeak=$(min "$rawpeak" "$(echo "$out" | field peak_mib)")
    out=$("$bench" shared "$work/shared.xlsx" "$rows")
    shared=$(min "$shared" "$(echo "$out" | field seconds)")
    sharedpeak=$(min "$sharedpeak" "$(echo "$out" | field peak_mib)")
done

"$bench" tsv "$work/rows.tsv" "$rows"
py=$(/usr/bin/python3 "$here/export/openpyxl_write.py" "$work/rows.tsv" "$work/openpyxl.xlsx" | field seconds)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "export: $rows rows x 13 columns; files: ours $(stat -c %s "$work/ours.xlsx") B," \
     "libxlsxwriter $(stat -c %s "$work/raw.xlsx") B, openpyxl $(stat -c %s "$work/openpyxl.xlsx") B"
echo "export vs libxlsxwriter: ratio=$(ratio "$ours" "$raw") ours=${ours}s reference=${raw}s"
echo "export vs libxlsxwriter-shared-strings: ratio=$(ratio "$ours" "$shared") ours=${ours}s reference=${shared}s" \
     "(file $(stat -c %s "$work/shared.xlsx") B, peak $sharedpeak MiB against $rawpeak MiB in constant memory)"
echo "export vs openpyxl: ratio=$(ratio "$ours" "$py") ours=${ours}s reference=${py}s"
echo "export peak memory: $peak MiB"
echo "export sheet: $(/usr/bin/python3 "$here/sheet_zlib.py" "$work/raw.xlsx")"
echo "load: $(uptime)"
