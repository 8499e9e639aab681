#!/bin/bash
# Runs Qt tests on the xcb platform in an Xvfb display: those that need the window system's
# own drag loop (offscreen, a QDrag ends at once and they skip) and those whose focus,
# activation and mouse events are worth seeing from a real X server.
# Usage: real_window_test.sh path/to/test_qt GTEST_FILTER
# Exits 77 (skipped) when xvfb-run is missing.
set -u
if ! command -v xvfb-run > /dev/null; then
  echo "SKIPPED: xvfb-run is not installed (scripts/bootstrap installs it)"
  exit 77
fi
supp="$(cd "$(dirname "$0")/../apps" && pwd)/system-libraries.asan.supp"
exec xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$supp" "$1" --gtest_filter="$2"
