#!/bin/bash
# zorva-edit on the command line: a screenshot of a file, and the errors for files it
# cannot read. Usage: zorva_edit_test.sh path/to/zorva-edit
set -u
edit="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*"; exit 1; }

for i in $(seq 1 60); do echo "line $i of a document with some words to show"; done > "$work/doc.txt"
"$edit" --screenshot "$work/shot.png" "$work/doc.txt" || fail "screenshot exited with $?"
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG written"
# A blank 900x600 image compresses to a few kilobytes; text makes it much larger.
[ "$(stat -c %s "$work/shot.png")" -gt 8000 ] || fail "the screenshot looks blank"

"$edit" --screenshot "$work/none.png" "$work/missing.txt" 2> "$work/err.txt"
[ $? -eq 1 ] || fail "a missing file did not exit with 1"
grep -q "missing.txt" "$work/err.txt" || fail "the error does not name the file"
[ ! -e "$work/none.png" ] || fail "a screenshot was written for a missing file"

"$edit" --screenshot "$work/none.png" "$work" 2> /dev/null
[ $? -eq 1 ] || fail "a directory did not exit with 1"
echo "ok"
