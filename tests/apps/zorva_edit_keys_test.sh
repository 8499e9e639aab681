#!/bin/bash
# zorva-edit in a real X window under Xvfb: xdotool types a paragraph, moves with the arrows,
# Home and End, selects with Shift, deletes and undoes; the editor's text is read back through
# --dump-text. Usage: zorva_edit_keys_test.sh path/to/zorva-edit
# Exits 77 (skipped) when xvfb-run or xdotool is missing.
set -u
edit="$1"
source "$(dirname "$0")/x11_editor.sh"
require_x11_tools xvfb-run xdotool
run_in_xvfb "$0" "$@"
: > "$work/doc.txt"
start_editor "$edit" "$work/doc.txt" --dump-text "$work/out.txt"

# Waits until the editor's text is $1 (printf escapes), for ten seconds at most.
expect_text() {
  local want
  want=$(printf '%b' "$1")
  for _ in $(seq 1 100); do
    [ "$(cat "$work/out.txt" 2> /dev/null)" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$2: expected '$1', the editor has '$(cat "$work/out.txt" 2> /dev/null)'"
}

xdotool type --delay 30 "Hello world"
expect_text "Hello world" "typing"
xdotool key Home
xdotool type ">"
expect_text ">Hello world" "Home, then typing"
xdotool key End shift+Left shift+Left shift+Left shift+Left shift+Left Delete
expect_text ">Hello " "End, Shift+Left to select the last word, Delete"
xdotool type --delay 30 "there"
xdotool key Left Left Left Left Left BackSpace
expect_text ">Hellothere" "Left and Backspace"
xdotool key ctrl+z
expect_text ">Hello there" "Ctrl+Z"
xdotool key ctrl+End Return
xdotool type --delay 30 "Line two"
xdotool key Up End
xdotool type "!"
expect_text ">Hello there!\r\nLine two" "Enter, Up and End"
xdotool key ctrl+shift+z
expect_text ">Hello there!\r\nLine two" "Ctrl+Shift+Z with nothing to redo"
echo "ok"
