#!/bin/sh
# Builds the RTF reader's libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for the given number of seconds.
#
#   tests/fuzz/run.sh [seconds] [extra libFuzzer options...]
#
# Needs clang and libclang-rt-14-dev (the fuzzer and sanitizer runtimes) and
# Qt's pkg-config files.  The build and the corpus grown by the run live in
# $VELMORA_FUZZ_DIR (default: build-fuzz beside the repository); the seeds are
# the corpus/ folder here and the RTF fixtures of the tests.  A crash leaves
# its input as crash-* in that folder and makes the script fail.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
work=${VELMORA_FUZZ_DIR:-$root/../build-fuzz}
CXX=${CXX_FUZZ:-clang++}

mkdir -p "$work/corpus"
bin="$work/rtf_fuzz"
src="$root/account/RtfReader.cpp $here/rtf_fuzz.cpp"
stamp_new=0
for f in $src "$root/account/RtfReader.h"; do
    [ "$f" -nt "$bin" ] && stamp_new=1
done
if [ ! -x "$bin" ] || [ $stamp_new = 1 ]; then
    echo "building $bin"
    # shellcheck disable=SC2046
    $CXX -std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$root" $(pkg-config --cflags Qt6Gui) \
        $src -o "$bin" $(pkg-config --libs Qt6Gui)
fi

cd "$work"
export QT_QPA_PLATFORM=offscreen
# Leaks are checked; fontconfig's caches, which live for the process, are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
exec "$bin" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -dict="$here/rtf.dict" -print_final_stats=1 -artifact_prefix="$work/" "$@" \
    "$work/corpus" "$here/corpus" "$root/tests/fixtures/rtf"
