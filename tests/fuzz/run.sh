#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in a CMake tree of their own and runs them.
#
#   tests/fuzz/run.sh NAME [SECONDS] [extra libFuzzer options...]
#
# NAME is rtf (the announcement's RTF reader), xlsx (the score import's
# workbook reader), ftplist (the FTP server's name listing) or all (each in
# turn, as the test suite does for a few seconds).  SECONDS defaults to 60.
# Needs clang and libclang-rt-14-dev (the fuzzer and sanitizer runtimes);
# without them it says so and exits with 77 (a skipped test to CTest).
#
# The tree and what a run grows live in $VELMORA_FUZZ_DIR (default:
# build-fuzz/ in the repository): the target at bin/fuzz_NAME, its corpus at
# run-NAME/corpus.  The seeds are corpus-NAME/ here (and the test fixtures).
# A crash, leak or time-out leaves its input as run-NAME/crash-* (leak-*,
# timeout-*) and makes the script fail.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
case "${1:-}" in
    rtf|xlsx|ftplist|all) name=$1; shift ;;
    *) echo "usage: $0 rtf|xlsx|ftplist|all [seconds] [libFuzzer options...]" >&2; exit 2 ;;
esac
seconds=${1:-60}
[ $# -gt 0 ] && shift
tree=${VELMORA_FUZZ_DIR:-$root/build-fuzz}
CC_FUZZ=${CC_FUZZ:-clang}
CXX_FUZZ=${CXX_FUZZ:-clang++}
targets=$name
[ "$name" = all ] && targets="rtf xlsx ftplist"

# A one-line fuzzer shows whether clang and its fuzzer runtime are there.
mkdir -p "$tree"
if ! command -v "$CXX_FUZZ" >/dev/null 2>&1 \
    || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
        | "$CXX_FUZZ" -x c++ -fsanitize=fuzzer,address,undefined -o "$tree/probe" - >/dev/null 2>&1; then
    echo "fuzzing skipped: $CXX_FUZZ with libFuzzer (clang, libclang-rt-14-dev) is not installed"
    exit 77
fi
rm -f "$tree/probe"

cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$CC_FUZZ" -DCMAKE_CXX_COMPILER="$CXX_FUZZ" -DVELMORA_FUZZ=ON >/dev/null
# shellcheck disable=SC2046
cmake --build "$tree" -j"$(nproc)" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

export QT_QPA_PLATFORM=offscreen
# Leaks are checked; the suppressions name what lives for the process and is not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

status=0
for t in $targets; do
    work=$tree/run-$t
    mkdir -p "$work/corpus" "$work/tmp"
    seeds="$here/corpus-$t"
    max_len=65536
    case $t in
        rtf) seeds="$seeds $root/tests/fixtures/rtf" ;;
        xlsx) seeds="$seeds $root/tests/fixtures/xlsx"; max_len=262144 ;;
    esac
    echo "== fuzz_$t for ${seconds}s"
    # shellcheck disable=SC2086
    (cd "$work" && VELMORA_FUZZ_TMP="$work/tmp" "$tree/bin/fuzz_$t" -max_total_time="$seconds" \
        -max_len=$max_len -timeout=10 -rss_limit_mb=2048 -dict="$here/$t.dict" \
        -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work/corpus" $seeds) || status=1
done
exit $status
