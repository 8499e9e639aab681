#!/bin/bash
# zorva-edit in a real X window under Xvfb, driven by the mouse: xdotool clicks at a word's
# pixels and double-clicks it, drags the word elsewhere, drags a selection over a line break,
# and xclip reads what Ctrl+C copied (the clipboard and the primary selection) and provides
# what Ctrl+V and the middle click paste; last, a selection is dragged out into a second
# editor, and the second editor's press ends when the focus goes. The pixels of lines and
# columns are found first by clicking and typing a marker (read back through --dump-text),
# so fonts and window decorations do not matter.
# Usage: zorva_edit_mouse_test.sh path/to/zorva-edit
# Exits 77 (skipped) when xvfb-run, xdotool or xclip is missing.
set -u
edit="$1"
source "$(dirname "$0")/x11_editor.sh"
require_x11_tools xvfb-run xdotool xclip
run_in_xvfb "$0" "$@"
line1="aaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccc"
line2="second"
printf '%s\r\n%s' "$line1" "$line2" > "$work/doc.txt"
start_editor "$edit" "$work/doc.txt" --font "DejaVu Sans Mono,12" --dump-text "$work/out.txt"

original=$(printf '%s\r\n%s' "$line1" "$line2")
# Waits until the editor's text (dumped to $3, by default the first editor's) is $1, for ten
# seconds at most.
expect_text() {
  local dump=${3:-$work/out.txt}
  for _ in $(seq 1 100); do
    [ "$(cat "$dump" 2> /dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: expected '$1', the editor has '$(head -c 200 "$dump" 2> /dev/null)'"
}
# Clicks at window pixel ($1, $2), types a marker, reads where it went, takes it back with
# Ctrl+Z. Prints the text before the marker (none when the click missed the text: the caret
# waits at the start).
probe() {
  xdotool key ctrl+Home
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 0.05
  xdotool type "#"
  local text
  for _ in $(seq 1 100); do
    text=$(cat "$work/out.txt" 2> /dev/null)
    [ "$text" != "$original" ] && [ -n "$text" ] && break
    sleep 0.05
  done
  xdotool key ctrl+z
  expect_text "$original" "Ctrl+Z after the probe at $1,$2"
  printf '%s' "${text%%#*}"
}
# Waits until xclip reads $2 from selection $1.
expect_clip() {
  for _ in $(seq 1 50); do
    [ "$(xclip -o -selection "$1" 2> /dev/null)" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: the $1 selection holds '$(xclip -o -selection "$1" 2> /dev/null)', expected '$2'"
}

# Lines: the first y where a click past the line's end lands on line 1, then on line 2.
far=850
top=
second=
for y in $(seq 2 4 200); do
  before=$(probe "$far" "$y")
  [ -n "${ZORVA_TEST_DEBUG:-}" ] && echo "y=$y: ${#before}" >&2
  if [ -z "$top" ] && [ "$before" = "$line1" ]; then top=$y; fi
  if [ -n "$top" ] && [ ${#before} -gt ${#line1} ]; then second=$y; break; fi
done
[ -n "$top" ] && [ -n "$second" ] || fail "no line found under the mouse"
y1=$(( (top + second) / 2 - 2 ))
y2=$(( y1 + second - top ))
# Columns: the first x where a click lands inside the b-word, past its first few letters.
x=
for try in $(seq 0 8 600); do
  before=$(probe "$try" "$y1")
  if [ ${#before} -ge 22 ] && [ ${#before} -le 38 ]; then x=$try; break; fi
done
[ -n "$x" ] || fail "no column of the b-word under the mouse"
[ -n "${ZORVA_TEST_DEBUG:-}" ] && echo "lines at $top, $second; the b-word at $x" >&2

# A click at the word's pixels, a double click selects it, Ctrl+C copies it.
sleep 1  # the probes' clicks are no part of the double click
xdotool mousemove --window "$win" "$x" "$y1" click 1
expect_text "$original" "a click"
sleep 1
xdotool click --repeat 2 --delay 80 1
sleep 0.2
xdotool key ctrl+c
expect_clip clipboard "bbbbbbbbbbbbbbbbbbbbbbbb" "double click and Ctrl+C"
expect_clip primary "bbbbbbbbbbbbbbbbbbbbbbbb" "the selection offered to other applications"

# Dragging the selected word to the end of line 2 moves it there; Ctrl+Z puts it back.
sleep 0.5
xdotool mousemove --window "$win" "$x" "$y1" mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --window "$win" $(( x + (far - x) * step / 4 )) $(( y1 + (y2 - y1) * step / 4 ))
  sleep 0.05
done
xdotool mouseup 1
expect_text "$(printf '%s\r\n%s' "aaaaaaaaaaaaaaaa  cccccccccccccccc" "secondbbbbbbbbbbbbbbbbbbbbbbbb")" "dragging the word"
xdotool key ctrl+z
expect_text "$original" "Ctrl+Z after the drag"

# A drag from past the end of line 1 to past the end of line 2 selects the break and line 2.
sleep 0.5
xdotool mousemove --window "$win" "$far" "$y1" mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --window "$win" "$far" $(( y1 + (y2 - y1) * step / 4 ))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.2
xdotool key ctrl+c
expect_clip clipboard "$(printf '\r\n%s' "$line2")" "drag over the break and Ctrl+C"

# Text another application put on the clipboard goes in with Ctrl+V, replacing the selection.
printf 'from xclip' | xclip -selection clipboard
sleep 0.2
xdotool key ctrl+v
expect_text "${line1}from xclip" "Ctrl+V of the clipboard xclip provides"
# A middle click pastes the primary selection where it clicks.
printf 'MID' | xclip -selection primary
sleep 0.2
xdotool mousemove --window "$win" "$far" "$y1" click 2
expect_text "${line1}from xclipMID" "middle click"
original="${line1}from xclipMID"

# Dragging the selection out of the window hands it to another application as text/plain:
# a second editor beside this one, where the drop goes in at the drop point (one undo step).
# The text stays here: the drag out offers a copy.
editA=$pid
winA=$win
trap '[ -n "$editA" ] && kill "$editA" 2> /dev/null; [ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
lines=$(for i in $(seq 1 300); do printf '\r\nline %d' "$i"; done)  # for automatic scrolling
printf 'target\r\nsecond%s' "$lines" > "$work/drop.txt"
start_editor "$edit" "$work/drop.txt" --font "DejaVu Sans Mono,12" --dump-text "$work/drop-out.txt"
winB=$win
xdotool windowsize "$winA" 900 400 windowmove "$winA" 0 0
xdotool windowsize "$winB" 360 400 windowmove "$winB" 920 0
sleep 0.5
xdotool windowfocus "$winA"
sleep 0.3
xdotool mousemove --window "$winA" "$x" "$y1" click --repeat 2 --delay 80 1
expect_clip primary "bbbbbbbbbbbbbbbbbbbbbbbb" "double click before the drag out"
sleep 0.5
xdotool mousemove --window "$winA" "$x" "$y1" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$winA" $(( x + (1000 - x) * step / 8 )) "$y1"
  sleep 0.05
done
xdotool mousemove --window "$winB" 250 "$y1"
sleep 0.1
xdotool mousemove --window "$winB" 260 "$y1"
sleep 0.2
xdotool mouseup 1
expect_text "$(printf 'targetbbbbbbbbbbbbbbbbbbbbbbbb\r\nsecond%s' "$lines")" "drag out" "$work/drop-out.txt"
expect_text "$original" "the dragged text stays in the editor it came from"
xdotool windowfocus "$winB"
sleep 0.3
xdotool key ctrl+z
expect_text "$(printf 'target\r\nsecond%s' "$lines")" "Ctrl+Z after the drop" "$work/drop-out.txt"

# The focus goes to the other editor while the button is held above this one, where
# automatic scrolling extends the selection (offered as the primary selection): the press
# ends there, and moves with the button held no longer select or scroll.
primary_size() { xclip -o -selection primary 2> /dev/null | wc -c; }
xdotool windowmove "$winB" 920 100
xdotool key ctrl+End
sleep 0.3
xdotool mousemove --window "$winB" 100 200 click 1
sleep 1  # no double click
xdotool mousemove --window "$winB" 100 200 mousedown 1
xdotool mousemove 1020 90  # 10 pixels above the window: a line each 200 ms
sleep 0.5
scrolling=$(primary_size)
sleep 0.5
[ "$(primary_size)" -gt "$scrolling" ] || fail "no automatic scrolling above the window"
xdotool windowfocus "$winA"
sleep 0.3
xdotool mousemove 1020 80
sleep 0.3
held=$(primary_size)
sleep 1
[ -n "${ZORVA_TEST_DEBUG:-}" ] && echo "primary: $scrolling, $held, then $(primary_size)" >&2
[ "$(primary_size)" -eq "$held" ] || fail "the selection still grows after the focus went elsewhere"
xdotool mouseup 1
expect_text "$original" "the first editor after the second one's press"
# The drag is over in the editor it came from: a click places the caret again.
win=$winA
[ "$(probe "$far" "$y1")" = "$original" ] || fail "a click in the first editor after its drag out"
echo "ok"
