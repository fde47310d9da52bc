#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang, libFuzzer and the address and undefined
# behaviour sanitizers, then runs them side by side for MINUTES each.
#   fuzz/run.sh [MINUTES] [TARGET...]    default: 10 minutes; numbers inputfile pricefile projectfile dxfwriter cli
# New inputs go to BUILD/fuzz-work/TARGET (the committed corpus is only read);
# a crash or a broken check leaves its input in BUILD/fuzz-artifacts/TARGET.
# Each target's log is BUILD/fuzz-TARGET.log. Exits non-zero if any target failed.
set -eu

cd "$(dirname "$0")/.."
minutes=${1:-10}
[ $# -gt 0 ] && shift
targets=${*:-numbers inputfile pricefile projectfile dxfwriter cli}
build=${OBLINOR_FUZZ_BUILD_DIR:-build-fuzz}
sanitizers="address,undefined"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOBLINOR_FUZZ=ON -DOBLINOR_BUILD_BENCHMARKS=OFF -DOBLINOR_PRECOMPILED_HEADERS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers"
cmake --build "$build" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

# Leaks in libraries beneath Qt that are no fault of ours.
export LSAN_OPTIONS="suppressions=$(pwd)/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The input file's and the price list's limits are a 32,767-byte line and
# 1 MiB: inputs that reach past them, where libFuzzer would stop at 4,096 bytes.
past_limits=$((1024 * 1024 + 4096))

pids=""
for t in $targets; do
    mkdir -p "$build/fuzz-work/$t" "$build/fuzz-artifacts/$t"
    case $t in
    inputfile | pricefile | projectfile | cli) max_len="-max_len=$past_limits" ;;
    *) max_len="" ;;
    esac
    QT_QPA_PLATFORM=offscreen "$build/fuzz/fuzz_$t" $max_len -max_total_time=$((minutes * 60)) -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t/" \
        "$build/fuzz-work/$t" "fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1 &
    pids="$pids $!:$t"
done

failed=0
for entry in $pids; do
    if wait "${entry%%:*}"; then
        echo "fuzz_${entry#*:}: clean for $minutes min ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-${entry#*:}.log" | grep -o '[0-9]*$') runs)"
    else
        echo "fuzz_${entry#*:}: FAILED, see $build/fuzz-${entry#*:}.log" >&2
        failed=1
    fi
done
exit $failed
