#!/usr/bin/env bash
# Builds and runs the two consumer programs: one embedding the source tree without Qt
# (add_subdirectory, Zorva::core), one using the package installed from BUILD (Zorva::qt);
# then builds both again from the installed pkg-config files.
# Usage: tests/consumers/run.sh BUILD WORK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
jobs=${JOBS:-$(nproc)}
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++)
compile=(g++)
if command -v ccache > /dev/null; then
  common+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  compile=(ccache g++)
fi

echo "== add_subdirectory, Zorva::core, no Qt"
cmake -S "$here/subdirectory" -B "$work/subdirectory" "${common[@]}" -DZORVA_SOURCE_DIR="$source_dir" \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON > /dev/null
cmake --build "$work/subdirectory" -j "$jobs" > /dev/null
"$work/subdirectory/store_only"

echo "== installed package, Zorva::qt"
rm -rf "$work/prefix"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
cmake -S "$here/installed" -B "$work/installed" "${common[@]}" -DCMAKE_PREFIX_PATH="$work/prefix" > /dev/null
cmake --build "$work/installed" -j "$jobs" > /dev/null
"$work/installed/qt_app"

echo "== pkg-config zorva, zorva-qt"
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
# shellcheck disable=SC2046
"${compile[@]}" -o "$work/store_only_pc" "$here/subdirectory/main.cpp" $(pkg-config --cflags --libs zorva)
"$work/store_only_pc"
# shellcheck disable=SC2046
"${compile[@]}" -o "$work/qt_app_pc" "$here/installed/main.cpp" $(pkg-config --cflags --libs zorva-qt)
"$work/qt_app_pc"
