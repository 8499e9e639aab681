# Sourced by the real-window tests of zorva-edit: re-runs the test under Xvfb, starts the
# editor on a file and finds its window. Tests call, in this order:
#   require_x11_tools TOOL...   exits 77 (skipped) when a tool is missing
#   run_in_xvfb "$0" "$@"       re-executes the test inside xvfb-run (returns inside it)
#   start_editor EDIT FILE ARGS...  sets pid and win, focuses the window
# and get `work` (a temporary folder removed at exit) and `fail MESSAGE`.

require_x11_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/bootstrap installs it)"
      exit 77
    fi
  done
}

run_in_xvfb() {
  if [ -z "${ZORVA_IN_XVFB:-}" ]; then
    exec env ZORVA_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$@"
  fi
  work=$(mktemp -d)
  pid=
  trap '[ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
  export QT_QPA_PLATFORM=xcb
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/system-libraries.asan.supp"
}

fail() { echo "FAIL: $*"; exit 1; }

# start_editor EDIT FILE [ARGS...]: the editor on FILE with ARGS before it.
start_editor() {
  local edit="$1" file="$2"
  shift 2
  "$edit" "$@" "$file" &
  pid=$!
  win=
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "$(basename "$file") - zorva-edit" 2> /dev/null | head -1)
    [ -n "$win" ] && break
    kill -0 "$pid" 2> /dev/null || fail "zorva-edit ended before showing its window"
    sleep 0.1
  done
  [ -n "$win" ] || fail "no zorva-edit window appeared"
  xdotool windowfocus "$win"
  sleep 0.5
}
