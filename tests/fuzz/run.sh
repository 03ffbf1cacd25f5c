#!/bin/sh
# Builds a libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for the given number of seconds.
#
#   tests/fuzz/run.sh [rtf|xlsx] [seconds] [extra libFuzzer options...]
#
# rtf: the announcement's RTF reader; xlsx: the score import's workbook
# reader.  Without a target name the RTF reader is fuzzed.  Needs clang and
# libclang-rt-14-dev (the fuzzer and sanitizer runtimes), Qt's pkg-config
# files and minizip.  The build and the corpus grown by the run live in
# $VELMORA_FUZZ_DIR/<target> (default: build-fuzz beside the repository);
# the seeds are corpus/ (corpus-xlsx/) here and the fixtures of the tests.
# A crash leaves its input as crash-* in that folder and makes the script fail.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
target=rtf
case "${1:-}" in
    rtf|xlsx) target=$1; shift ;;
esac
seconds=${1:-60}
[ $# -gt 0 ] && shift
work=${VELMORA_FUZZ_DIR:-$root/../build-fuzz}/$target
CXX=${CXX_FUZZ:-clang++}

if [ "$target" = rtf ]; then
    src="$root/export/RtfReader.cpp $root/net/Cp1251.cpp $here/rtf_fuzz.cpp"
    deps="$src $root/export/RtfReader.h $root/net/Cp1251.h"
    pkgs="Qt6Gui"
    seeds="$here/corpus $root/tests/fixtures/rtf"
    dict="$here/rtf.dict"
    max_len=65536
else
    src="$root/export/XlsxReader.cpp $root/export/Workbook.cpp $here/xlsx_fuzz.cpp"
    deps="$src $root/export/XlsxReader.h $root/export/Workbook.h"
    pkgs="Qt6Core minizip xlsxwriter"
    seeds="$here/corpus-xlsx"
    dict="$here/xlsx.dict"
    max_len=262144
fi

mkdir -p "$work/corpus" "$work/tmp"
bin="$work/${target}_fuzz"
stamp_new=0
for f in $deps; do
    [ "$f" -nt "$bin" ] && stamp_new=1
done
if [ ! -x "$bin" ] || [ $stamp_new = 1 ]; then
    echo "building $bin"
    # shellcheck disable=SC2046,SC2086
    $CXX -std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$root" $(pkg-config --cflags $pkgs) \
        $src -o "$bin" $(pkg-config --libs $pkgs)
fi

cd "$work"
export QT_QPA_PLATFORM=offscreen VELMORA_FUZZ_TMP="$work/tmp"
# Leaks are checked; fontconfig's caches, which live for the process, are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# shellcheck disable=SC2086
exec "$bin" -max_total_time="$seconds" -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
    -dict="$dict" -print_final_stats=1 -artifact_prefix="$work/" "$@" \
    "$work/corpus" $seeds
