#!/bin/bash
# zorva-edit on the command line: a screenshot of a file, its usage, and the errors for files
# it cannot read or write. Usage: zorva_edit_test.sh path/to/zorva-edit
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
[ -z "$(ls -A "$work" | grep tmp)" ] || fail "a temporary file was left"

"$edit" --screenshot "$work/none.png" "$work/missing.txt" 2> "$work/err.txt"
[ $? -eq 1 ] || fail "a missing file did not exit with 1"
grep -q "missing.txt': No such file" "$work/err.txt" || fail "the error does not name the file and reason"
[ ! -e "$work/none.png" ] || fail "a screenshot was written for a missing file"

"$edit" --screenshot "$work/none.png" "$work" 2> /dev/null
[ $? -eq 1 ] || fail "a directory did not exit with 1"

printf '\xff\xfeh\0i' > "$work/odd.txt"
"$edit" --screenshot "$work/none.png" "$work/odd.txt" 2> "$work/err.txt"
[ $? -eq 1 ] || fail "odd-sized UTF-16 did not exit with 1"
grep -q "odd.txt.*odd number of bytes" "$work/err.txt" || fail "odd-sized UTF-16 is not named"

printf 'text\0with a NUL' > "$work/bin.dat"
"$edit" --screenshot "$work/bin.png" "$work/bin.dat" 2> "$work/err.txt" || fail "a file with NUL bytes is not shown"
grep -q "bin.dat' holds binary data" "$work/err.txt" || fail "no word about binary data"

"$edit" --screenshot "$work/nodir/shot.png" "$work/doc.txt" 2> "$work/err.txt"
[ $? -eq 1 ] || fail "an unwritable screenshot did not exit with 1"
grep -q "cannot write '$work/nodir/shot.png': No such file" "$work/err.txt" || fail "the screenshot error names no file"

"$edit" --help > "$work/out.txt" || fail "--help did not exit with 0"
grep -q "^usage: zorva-edit" "$work/out.txt" || fail "--help prints no usage"
"$edit" --version | grep -q "^zorva-edit [0-9]" || fail "--version"
"$edit" --bogus "$work/doc.txt" 2> "$work/err.txt"
[ $? -eq 2 ] || fail "an unknown option did not exit with 2"
grep -q "^usage: zorva-edit" "$work/err.txt" || fail "an unknown option prints no usage"
"$edit" --font ",0" "$work/doc.txt" 2> /dev/null
[ $? -eq 2 ] || fail "a bad --font did not exit with 2"
echo "ok"
