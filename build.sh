#!/bin/sh
# Sets up a Debian 12 machine for the program, builds it, then runs it or its tests.
#   ./build.sh run     install what is missing, build, start the program
#   ./build.sh test    install what is missing, build with warnings as errors and
#                      run every test through CTest; then build again with
#                      AddressSanitizer and UndefinedBehaviorSanitizer (in
#                      build-asan/) and run the whole suite once more under them
#   ./build.sh bench   install what is missing, build, run the benchmarks and the
#                      start-up comparison (offscreen unless QT_QPA_PLATFORM says)
#   ./build.sh fuzz [MINUTES]   build the fuzz targets with clang and run each for
#                      MINUTES (10 unless given), side by side; see fuzz/run.sh
set -eu

cd "$(dirname "$0")"
what=${1:-run}
build=${OBLINOR_BUILD_DIR:-build}
asan_build=${OBLINOR_ASAN_BUILD_DIR:-$build-asan}
jobs=$(nproc)
case "$what" in
run | test | bench | fuzz) ;;
*)
    echo "usage: $0 run|test|bench|fuzz [MINUTES]" >&2
    exit 2
    ;;
esac

packages="g++ cmake ninja-build qt6-base-dev qt6-translations-l10n qt6-l10n-tools fonts-liberation2 libbenchmark-dev
python3-ezdxf poppler-utils desktop-file-utils appstream dpkg-dev file man-db clang libclang-rt-14-dev
clang-format lintian libreoffice-draw librecad xvfb xauth libxlsxwriter-dev python3-openpyxl
libreoffice-calc locales"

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

# CI and the test command hold the code to no warning at all, and optimise
# as the program is built but leave out the debug information, a third of the
# compile time on a small machine; a plain build keeps whatever warning
# setting the build folder was configured with.
if [ "$what" = test ]; then
    cmake -S . -B "$build" -G Ninja -DOBLINOR_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Starting the program needs the program only, not the tests and benchmarks.
if [ "$what" = run ]; then targets="--target oblinor"; else targets=""; fi
cmake --build "$build" --parallel "$jobs" $targets

case "$what" in
run)
    exec "$build/app/oblinor"
    ;;
test)
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

    # The sanitizer build only has to find faults, so -O1 without debug
    # information keeps it quick; a fault stops the test that met it.
    echo "== the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S . -B "$asan_build" -G Ninja -DOBLINOR_SANITIZE=ON -DOBLINOR_WARNINGS_AS_ERRORS=ON \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DOBLINOR_BUILD_BENCHMARKS=OFF
    cmake --build "$asan_build" --parallel "$jobs"
    cd "$asan_build"
    QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure --parallel "$jobs"
    ;;
bench)
    QT_QPA_PLATFORM=offscreen "$build/bench/oblinor_bench" --benchmark_out_format=console
    QT_QPA_PLATFORM=offscreen "$build/bench/oblinor_smeta_bench"
    python3 bench/startup.py "$build"
    ;;
esac
