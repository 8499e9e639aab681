#!/usr/bin/env bash
# End-to-end checks of zorva-export: round trip, options, and errors without partial output.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if [ "$1" != "$2" ]; then echo "FAIL: $3 (got '$1', want '$2')"; fail=1; fi; }

printf 'a\r\nb  \r\n\r\nc' > "$dir/in.txt"
"$tool" "$dir/in.txt" -o "$dir/out.txt"
check "$?" 0 "plain export exits 0"
cmp -s "$dir/in.txt" "$dir/out.txt"; check "$?" 0 "default export is byte-exact"

check "$("$tool" --line-break lf --discard-trailing "$dir/in.txt" | od -An -c | tr -s ' ')" \
      " a \n b \n \n c" "line break and trailing blanks"

printf 'x\002\001\002y' > "$dir/codes.txt"
check "$("$tool" --strip-codes "$dir/codes.txt" | od -An -tx1 | tr -d ' ')" "780179" "cancelling codes stripped"

printf 'h\0i\0\n\0' > "$dir/wide.txt"
check "$("$tool" --encoding utf16le --line-break crlf "$dir/wide.txt" | od -An -tx1 | tr -d ' ')" \
      "680069000d000a00" "UTF-16 line break"

echo keep > "$dir/existing.txt"
"$tool" "$dir/missing.txt" -o "$dir/existing.txt" 2> "$dir/err"
check "$?" 2 "unreadable input exits 2"
check "$(cat "$dir/existing.txt")" "keep" "a failed export leaves the target alone"
check "$(wc -l < "$dir/err")" 1 "one line of error"
check "$(ls "$dir" | grep -c XXXX)" 0 "no temporary file left"

"$tool" --line-break xx "$dir/in.txt" 2>/dev/null; check "$?" 2 "bad option value exits 2"
"$tool" 2>/dev/null; check "$?" 2 "missing input exits 2"
"$tool" --bogus "$dir/in.txt" 2>/dev/null; check "$?" 2 "unknown option exits 2"
"$tool" "$dir" 2>/dev/null; check "$?" 2 "a folder is not readable text"
exit $fail
