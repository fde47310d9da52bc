#!/bin/sh
# Sets up a Debian 12 machine for the program, builds it, then runs it or its tests.
#   ./build.sh run     install what is missing, build, start the program
#   ./build.sh test    install what is missing, build, run every test through CTest
#   ./build.sh bench   install what is missing, build, run the benchmarks
#   ./build.sh fuzz [MINUTES]   build the fuzz targets with clang and run each for
#                      MINUTES (10 unless given), side by side; see fuzz/run.sh
set -eu

cd "$(dirname "$0")"
what=${1:-run}
build=${OBLINOR_BUILD_DIR:-build}

packages="g++ cmake ninja-build qt6-base-dev fonts-liberation2 libbenchmark-dev python3-ezdxf clang libclang-rt-14-dev"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then as_root=""; else as_root="sudo"; fi
    $as_root apt-get update
    DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y --no-install-recommends $missing
fi

if [ "$what" = fuzz ]; then
    exec fuzz/run.sh "${2:-10}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

case "$what" in
run)
    exec "$build/app/oblinor"
    ;;
test)
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
    ;;
bench)
    QT_QPA_PLATFORM=offscreen "$build/bench/oblinor_bench" --benchmark_out_format=console
    ;;
*)
    echo "usage: $0 run|test|bench|fuzz [MINUTES]" >&2
    exit 2
    ;;
esac
