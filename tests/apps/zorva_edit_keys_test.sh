#!/bin/bash
# zorva-edit in a real X window under Xvfb: xdotool types a paragraph, moves with the arrows,
# Home and End, selects with Shift, deletes and undoes, then saves with Ctrl+S; the editor's
# text is read back through --dump-text. Usage: zorva_edit_keys_test.sh path/to/zorva-edit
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

para="The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog."
xdotool type --delay 10 "$para"
expect_text "$para" "typing a paragraph"
xdotool key ctrl+Home
xdotool type ">"
expect_text ">$para" "Ctrl+Home, then typing"
xdotool key ctrl+End Return
xdotool type --delay 10 "Hello world"
xdotool key Home
xdotool type "-"
expect_text ">$para\r\n-Hello world" "Enter, Home"
xdotool key End shift+Left shift+Left shift+Left shift+Left shift+Left Delete
expect_text ">$para\r\n-Hello " "End, Shift+Left to select the last word, Delete"
xdotool type --delay 10 "there"
xdotool key Left Left Left Left Left BackSpace
expect_text ">$para\r\n-Hellothere" "Left and Backspace"
xdotool key ctrl+z
expect_text ">$para\r\n-Hello there" "Ctrl+Z"
xdotool key Up End
xdotool type "!"
expect_text ">$para!\r\n-Hello there" "Up into the wrapped paragraph's last line, End"
xdotool key ctrl+shift+z
expect_text ">$para!\r\n-Hello there" "Ctrl+Shift+Z with nothing to redo"
xdotool search --name "doc.txt\\* - zorva-edit" > /dev/null 2>&1 || fail "the title does not mark the unsaved changes"
xdotool key ctrl+s  # an empty file had no breaks: the control's CR LF
for _ in $(seq 1 100); do
  [ "$(cat "$work/doc.txt")" = "$(printf '%b' ">$para!\r\n-Hello there")" ] && break
  sleep 0.1
done
[ "$(cat "$work/doc.txt")" = "$(printf '%b' ">$para!\r\n-Hello there")" ] || fail "Ctrl+S: the file holds '$(cat "$work/doc.txt")'"
xdotool search --name "^doc.txt - zorva-edit" > /dev/null 2>&1 || fail "the title still marks changes after Ctrl+S"
echo "ok"
