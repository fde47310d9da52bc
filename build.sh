#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine for the program, builds it, then runs it or its tests.
#   ./build.sh run     install what is missing, build, start the program
#   ./build.sh test    install what is missing, build with warnings as errors (in
#                      build-test/, apart from run's build/) and run every
#                      test through CTest; then build again with
#                      AddressSanitizer and UndefinedBehaviorSanitizer (in
#                      build-asan/) and run the whole suite once more under
#                      them (before that, the program alone is built at
#                      -O3, as CMake's Release has it, with warnings as
#                      errors, in build-release/); then the Windows part below
#                      (OBLINOR_WINDOWS=0 leaves it out)
#   ./build.sh bench   install what is missing, build, run the benchmarks and the
#                      start-up comparisons (offscreen unless QT_QPA_PLATFORM
#                      says), under Wine too when Qt for Windows is built
#   ./build.sh fuzz [MINUTES]   build the fuzz targets with clang and run each for
#                      MINUTES (10 unless given), side by side; see fuzz/run.sh
#   ./build.sh windows install what is missing, build Qt for Windows once (a
#                      cache outside the checkout, see windows/qt.sh),
#                      cross-build the program in build-windows/, make the
#                      installer and the portable zip, and run the whole suite
#                      under Wine twice: as it comes, and as a Russian Windows
#                      account (a decimal comma)
# OBLINOR_JOBS sets the parallel jobs (all cores unless told).
set -eu

cd "$(dirname "$0")"
what=${1:-run}
build=${OBLINOR_BUILD_DIR:-build}
# The tests' build has settings of its own: in one folder with the program's,
# `run` and `test` would configure it back and forth and rebuild it all.
test_build=${OBLINOR_TEST_BUILD_DIR:-build-test}
asan_build=${OBLINOR_ASAN_BUILD_DIR:-build-asan}
release_build=${OBLINOR_RELEASE_BUILD_DIR:-build-release}
windows_build=${OBLINOR_WINDOWS_BUILD_DIR:-build-windows}
jobs=${OBLINOR_JOBS:-$(nproc)}
case "$what" in
run | test | bench | fuzz | windows) ;;
*)
    echo "usage: $0 run|test|bench|fuzz|windows [MINUTES]" >&2
    exit 2
    ;;
esac

packages="g++ cmake ninja-build qt6-base-dev qt6-translations-l10n qt6-l10n-tools fonts-liberation2 libbenchmark-dev
python3-ezdxf poppler-utils desktop-file-utils appstream dpkg-dev file man-db clang libclang-rt-14-dev
clang-format lintian libreoffice-draw librecad xvfb xauth libxlsxwriter-dev python3-openpyxl
libreoffice-calc locales libxml2-utils shared-mime-info"

# The Windows part: the cross-compiler (its posix threads variant) and zlib for
# it, Wine to run the tests and the installer, NSIS and zip for the packages.
# The same qt6-base and libxlsxwriter source packages as the host's come
# through dpkg-dev.
windows_packages="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 nsis zip"
run_windows=no
case "$what" in
windows) run_windows=yes ;;
test) [ "${OBLINOR_WINDOWS:-1}" = 0 ] || run_windows=yes ;;
esac
if [ "$run_windows" = yes ]; then packages="$packages $windows_packages"; fi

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
if [ "$what" = test ] || [ "$what" = windows ]; then
    build=$test_build
    cmake -S . -B "$build" -G Ninja -DOBLINOR_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Starting the program needs the program only, not the tests and benchmarks;
# the Windows build only the Linux oblinor-cli, to compare its output with.
case "$what" in
run) targets="--target oblinor" ;;
windows) targets="--target oblinor-cli" ;;
*) targets="" ;;
esac
cmake --build "$build" --parallel "$jobs" $targets

# Cross-builds with Qt for Windows, makes the packages, runs the suite under
# Wine (the benchmarks stay on Linux) and stops the Wine server it started.
windows_suite() {
    echo "== Qt and libxlsxwriter for Windows"
    OBLINOR_QT_JOBS="$jobs" sh windows/qt.sh
    qt=$(sh windows/qt.sh --check)
    OBLINOR_XLSXWRITER_JOBS="$jobs" sh windows/xlsxwriter.sh
    xlsxwriter=$(sh windows/xlsxwriter.sh --check)
    echo "== the Windows build in $windows_build, its packages and its tests under Wine"
    linux_build=$(cd "$build" && pwd)
    cmake -S . -B "$windows_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
        -DOBLINOR_QT_WINDOWS="$qt" -DOBLINOR_XLSXWRITER_WINDOWS="$xlsxwriter" -DQT_HOST_PATH=/usr \
        -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        -DOBLINOR_WARNINGS_AS_ERRORS=ON -DOBLINOR_BUILD_BENCHMARKS=OFF \
        -DOBLINOR_LINUX_CLI="$linux_build/cli/oblinor-cli"
    cmake --build "$windows_build" --parallel "$jobs"
    cmake --build "$windows_build" --target windows_packages
    # The Wine prefix, its server and Wine's services come up before the first
    # test, which would otherwise wait for them within its time limit.
    prefix="$(cd "$windows_build" && pwd)/wine"
    sh windows/wine-run.sh "$prefix" "" cmd.exe /c exit
    # Under many tests at once Wine now and then fails to start a process at
    # all (a program that never printed, a QProcess told its executable did
    # not start): such a test runs once more, its first failure printed. A
    # test that fails twice fails the suite, and the Linux suites never retry.
    retry="--repeat until-pass:2"
    status=0
    # shellcheck disable=SC2086 # the option is two words on purpose
    (cd "$windows_build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" $retry) || status=$?
    # Once more as a Russian Windows account: Wine takes the account's locale
    # (a decimal comma, Russian system texts) from LANG, in a prefix of its own
    # made under it; no --locale anywhere, as a user would run the program.
    echo "== the suite again under Wine with a Russian Windows locale"
    locales="$(cd "$windows_build" && pwd)/wine-locales"
    LOCPATH="$locales" LANG=ru_RU.UTF-8 sh windows/wine-run.sh "$prefix-ru" "" cmd.exe /c exit
    # shellcheck disable=SC2086
    (cd "$windows_build" && OBLINOR_WINE_PREFIX="$prefix-ru" LANG=ru_RU.UTF-8 LC_ALL='' \
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" $retry) || status=$?
    # The runner's Wine servers would wait a minute for more tests.
    for server in "$prefix" "$prefix-ru" "$prefix-console"; do
        [ -d "$server" ] && WINEPREFIX="$server" /usr/lib/wine/wineserver -k 2>/dev/null || true
    done
    return $status
}

case "$what" in
run)
    exec "$build/app/oblinor"
    ;;
windows)
    windows_suite
    ;;
test)
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

    # -O3 inlines further than the tests' -O2 and warns where it does not; a
    # distributor's Release build is that one. The program and its modules
    # only, built and not run: the suite runs at -O2 and under the sanitizers.
    echo "== the program at -O3 (CMake's Release), warnings as errors, built only"
    cmake -S . -B "$release_build" -G Ninja -DOBLINOR_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG" -DBUILD_TESTING=OFF -DOBLINOR_BUILD_BENCHMARKS=OFF
    cmake --build "$release_build" --parallel "$jobs"

    # The sanitizer build only has to find faults, so -O1 without debug
    # information keeps it quick; a fault stops the test that met it.
    echo "== the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S . -B "$asan_build" -G Ninja -DOBLINOR_SANITIZE=ON -DOBLINOR_WARNINGS_AS_ERRORS=ON \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DOBLINOR_BUILD_BENCHMARKS=OFF
    cmake --build "$asan_build" --parallel "$jobs"
    (cd "$asan_build" && QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure --parallel "$jobs")

    if [ "$run_windows" = yes ]; then
        windows_suite
    else
        echo "== the Windows part is left out (OBLINOR_WINDOWS=0)"
    fi
    ;;
bench)
    QT_QPA_PLATFORM=offscreen "$build/bench/oblinor_bench" --benchmark_out_format=console
    QT_QPA_PLATFORM=offscreen "$build/bench/oblinor_smeta_bench"
    "$build/bench/oblinor_layout_bench"
    python3 bench/cold.py "$build"
    # The start-up comparisons; under Wine as well once Qt for Windows is in
    # its cache (./build.sh windows builds it), with the same Qt's bare window.
    wine_bench=""
    if ! qt=$(sh windows/qt.sh --check 2>/dev/null); then
        echo "== start-up under Wine skipped: Qt for Windows is not built (./build.sh windows)"
    elif ! xlsxwriter=$(sh windows/xlsxwriter.sh --check 2>/dev/null); then
        echo "== start-up under Wine skipped: libxlsxwriter for Windows is not built (./build.sh windows)"
    elif [ ! -x /usr/lib/wine/wine64 ]; then
        echo "== start-up under Wine skipped: wine64 is not installed (./build.sh windows installs it)"
    else
        wine_bench="$build-windows-bench"
        cmake -S . -B "$wine_bench" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
            -DOBLINOR_QT_WINDOWS="$qt" -DOBLINOR_XLSXWRITER_WINDOWS="$xlsxwriter" -DQT_HOST_PATH=/usr \
            -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DBUILD_TESTING=OFF
        cmake --build "$wine_bench" --parallel "$jobs" --target oblinor_splash_bench bare_window_bench \
            oblinor_startup_bench bare_startup_bench
    fi
    python3 bench/startup.py "$build" ${wine_bench:+--wine "$wine_bench"}
    if [ -n "$wine_bench" ]; then
        WINEPREFIX="$(cd "$wine_bench" && pwd)/wine" /usr/lib/wine/wineserver -k 2>/dev/null || true
    fi
    ;;
esac
