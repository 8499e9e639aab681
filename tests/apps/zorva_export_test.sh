#!/usr/bin/env bash
# End-to-end checks of zorva-export: round trips, encodings, NUL bytes, mixed line breaks,
# where the output goes, and errors that name the file without leaving partial output.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if [ "$1" != "$2" ]; then echo "FAIL: $3 (got '$1', want '$2')"; fail=1; fi; }
hex() { od -An -tx1 | tr -d ' \n'; }

printf 'a\r\nb  \r\n\r\nc' > "$dir/in.txt"
"$tool" "$dir/in.txt" -o "$dir/out.txt"
check "$?" 0 "plain export exits 0"
cmp -s "$dir/in.txt" "$dir/out.txt"; check "$?" 0 "default export is byte-exact"

check "$("$tool" --line-break lf --discard-trailing "$dir/in.txt" | od -An -c | tr -s ' ')" \
      " a \n b \n \n c" "line break and trailing blanks"

printf 'x\002\001\002y' > "$dir/codes.txt"
check "$("$tool" --strip-codes "$dir/codes.txt" | hex)" "780179" "cancelling codes stripped"

printf 'h\0i\0\n\0' > "$dir/wide.txt"
check "$("$tool" --encoding utf16le --line-break crlf "$dir/wide.txt" | hex)" \
      "680069000d000a00" "forced UTF-16 line break"

# A byte-order mark selects the encoding, and the file comes back as it was.
printf '\xff\xfeh\0\n\0\xe9\0' > "$dir/le.txt"
printf '\xfe\xff\0h\0\n\x20\xac' > "$dir/be.txt"
printf '\xef\xbb\xbfh\n\xc3\xa9' > "$dir/u8.txt"
printf 'caf\xe9 \x80\n' > "$dir/latin.txt"
for f in le be u8 latin; do
  check "$("$tool" "$dir/$f.txt" | hex)" "$(hex < "$dir/$f.txt")" "$f.txt round trip"
done
check "$("$tool" --line-break crlf "$dir/be.txt" | hex)" "feff0068000d000a20ac" "UTF-16 BE line break"

printf '\xff\xfeh\0i' > "$dir/odd.txt"
"$tool" "$dir/odd.txt" -o "$dir/odd.out" 2> "$dir/err"
check "$?" 2 "odd-sized UTF-16 exits 2"
grep -q "odd.txt.*odd number of bytes" "$dir/err"; check "$?" 0 "odd-sized UTF-16 is named"
[ ! -e "$dir/odd.out" ]; check "$?" 0 "nothing written for odd-sized UTF-16"

# NUL bytes: refused unless a replacement is given.
printf 'a\0b\nc' > "$dir/nul.txt"
echo keep > "$dir/kept.txt"
"$tool" "$dir/nul.txt" -o "$dir/kept.txt" 2> "$dir/err"
check "$?" 2 "NUL input exits 2"
check "$(wc -l < "$dir/err")" 1 "one line for NUL input"
grep -q "nul.txt.*NUL" "$dir/err"; check "$?" 0 "the NUL error names the file"
check "$(cat "$dir/kept.txt")" "keep" "NUL input leaves the target alone"
check "$("$tool" --nul-replacement '?' "$dir/nul.txt")" "a?b
c" "NUL replaced"
"$tool" /dev/zero 2> "$dir/err"; check "$?" 2 "/dev/zero refused"
grep -q "/dev/zero" "$dir/err"; check "$?" 0 "the /dev/zero error names it"

# Mixed line breaks: the most frequent one is written, and a note says so.
printf 'a\nb\r\nc\nd' > "$dir/mixed.txt"
check "$("$tool" "$dir/mixed.txt" 2> "$dir/err" | od -An -c | tr -s ' ')" " a \n b \n c \n d" "most frequent break kept"
check "$(cat "$dir/err")" "zorva-export: '$dir/mixed.txt' mixes line breaks (CR LF 1, LF 2); all are written as LF" \
      "mixed-break note"
"$tool" --line-break crlf "$dir/mixed.txt" > /dev/null 2> "$dir/err"
check "$(wc -c < "$dir/err")" 0 "no note with --line-break"

# Where the output goes.
mkdir "$dir/real"
printf 'old' > "$dir/real/target.txt"
ln -s real/target.txt "$dir/link.txt"
"$tool" "$dir/in.txt" -o "$dir/link.txt"
[ -L "$dir/link.txt" ]; check "$?" 0 "a symlink stays a link"
cmp -s "$dir/in.txt" "$dir/real/target.txt"; check "$?" 0 "the link's target is written"
"$tool" "$dir/in.txt" -o /dev/null; check "$?" 0 "writing to /dev/null"
[ -c /dev/null ]; check "$?" 0 "/dev/null is still a device"
mkfifo "$dir/fifo"
cat "$dir/fifo" > "$dir/from-fifo" &
"$tool" "$dir/in.txt" -o "$dir/fifo"; check "$?" 0 "writing to a FIFO"
wait
cmp -s "$dir/in.txt" "$dir/from-fifo"; check "$?" 0 "the FIFO's reader gets the text"
[ -p "$dir/fifo" ]; check "$?" 0 "the FIFO stays a FIFO"
cp "$dir/mixed.txt" "$dir/self.txt"
"$tool" --line-break crlf "$dir/self.txt" -o "$dir/self.txt"; check "$?" 0 "-o naming the input"
check "$(hex < "$dir/self.txt")" "610d0a620d0a630d0a64" "the input is read fully first"
check "$(printf 'x\ny' | "$tool" /dev/stdin | hex)" "780a79" "input from a pipe"
{ printf '\xff\xfe'; yes 'a line of text' | head -n 20000 | iconv -f ascii -t UTF-16LE; } > "$dir/big16.txt"
check "$("$tool" /dev/null | wc -c)" 0 "an empty device is an empty document"
cat "$dir/big16.txt" | "$tool" /dev/stdin | cmp -s - "$dir/big16.txt"; check "$?" 0 "a long UTF-16 pipe"

# Errors name what the user gave, with the system's reason.
echo keep > "$dir/existing.txt"
"$tool" "$dir/missing.txt" -o "$dir/existing.txt" 2> "$dir/err"
check "$?" 2 "unreadable input exits 2"
check "$(cat "$dir/existing.txt")" "keep" "a failed export leaves the target alone"
check "$(cat "$dir/err")" "zorva-export: cannot open '$dir/missing.txt': No such file or directory" "input error"
"$tool" "$dir/in.txt" -o "$dir/none/out.txt" 2> "$dir/err"
check "$?" 2 "unwritable output exits 2"
check "$(cat "$dir/err")" "zorva-export: cannot write '$dir/none/out.txt': No such file or directory" "output error"
if [ -w /dev/full ]; then
  "$tool" "$dir/in.txt" -o /dev/full 2> "$dir/err"
  check "$(cat "$dir/err")" "zorva-export: cannot write '/dev/full': No space left on device" "full device"
fi
check "$(ls -A "$dir" | grep -c tmp)" 0 "no temporary file left"

# HTML and RTF documents.
printf 'a  <b> & "c"\n\tx\n' > "$dir/doc.txt"
"$tool" --format html "$dir/doc.txt" -o "$dir/doc.html"; check "$?" 0 "HTML export exits 0"
check "$(head -c 3 "$dir/doc.html" | hex)" "efbbbf" "HTML is UTF-8 with its mark"
check "$(grep -c '^a&nbsp; &lt;b&gt; &amp; "c"<BR>' "$dir/doc.html")" 1 "HTML text line"
check "$(grep -c '^&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;x<BR>' "$dir/doc.html")" 1 "a tab as blanks"
check "$(grep -c '<TITLE>doc.txt</TITLE>' "$dir/doc.html")" 1 "the file name is the title"
check "$("$tool" --format html --title 'A&B' "$dir/doc.txt" | grep -c '<TITLE>A&amp;B</TITLE>')" 1 "--title is text"
printf 'caf\xc3\xa9 {\\}\n' > "$dir/doc8.txt"
"$tool" --format rtf "$dir/doc8.txt" -o "$dir/doc.rtf"; check "$?" 0 "RTF export exits 0"
check "$(head -c 6 "$dir/doc.rtf")" '{\rtf1' "RTF without a mark"
check "$(grep -c "^caf\\\\'e9 \\\\{\\\\\\\\\\\\}" "$dir/doc.rtf")" 1 "RTF escapes, UTF-8 input read as UTF-8"
"$tool" --format rtf --highlighter bogus "$dir/doc.txt" -o "$dir/kept.txt" 2> "$dir/err"
check "$?" 2 "an unknown highlighter exits 2"
grep -q "unknown highlighter 'bogus'" "$dir/err"; check "$?" 0 "the unknown highlighter is named"
check "$(cat "$dir/kept.txt")" "keep" "nothing written for an unknown highlighter"
"$tool" --highlighter none "$dir/doc.txt" 2>/dev/null; check "$?" 2 "--highlighter needs a document format"
printf 'int main() { // hi\n  return 0;\n}\n' > "$dir/code.cpp"
cp "$dir/code.cpp" "$dir/code.txt"
keyword='<B><FONT STYLE="color: #000080">int</FONT></B>'
check "$("$tool" --format html "$dir/code.cpp" | grep -cF "$keyword")" 1 "a .cpp file is highlighted as C++"
check "$("$tool" --format html --highlighter none "$dir/code.cpp" | grep -c '<B>')" 0 "--highlighter none"
check "$("$tool" --format html "$dir/code.txt" | grep -c '<B>')" 0 "a .txt file is not highlighted"
check "$("$tool" --format html --highlighter cpp "$dir/code.txt" | grep -cF "$keyword")" 1 "--highlighter cpp"
check "$("$tool" --format rtf "$dir/code.cpp" | grep -c 'b.cf5 int')" 1 "C++ keywords in the RTF"
"$tool" --format html --line-break lf "$dir/doc.txt" 2>/dev/null; check "$?" 2 "--line-break needs --format text"
"$tool" --format pdf "$dir/doc.txt" 2>/dev/null; check "$?" 2 "an unknown format exits 2"

# The HTML of real sources (C++, HTML, SQL, where installed) parses, and its text is the
# source's (tabs as eight blanks).
if command -v python3 > /dev/null; then
  for src in /usr/include/stdio.h /usr/include/c++/*/bits/stl_vector.h /usr/share/doc/base-passwd/users-and-groups.html \
             /usr/share/postgresql-common/t/foo/foo-123/sql/upgrade.sql; do
    [ -f "$src" ] || continue
    "$tool" --format html "$src" -o "$dir/src.html"
    python3 - "$src" "$dir/src.html" <<'PY' || { echo "FAIL: the HTML of $src"; fail=1; }
import html.parser, sys
class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.parts, self.inBody = [], False
    def handle_starttag(self, tag, attrs):
        if tag == "div": self.inBody = True
        if tag == "br": self.parts.append("\n")
    def handle_endtag(self, tag):
        if tag == "div": self.inBody = False
    def handle_data(self, data):
        if self.inBody: self.parts.append(data.replace("\r", "").replace("\n", ""))
source = open(sys.argv[1], encoding="utf-8", errors="replace").read().replace("\t", " " * 8)
parser = Text()
parser.feed(open(sys.argv[2], encoding="utf-8-sig").read())
parser.close()
text = "".join(parser.parts).replace("\xa0", " ")
want = source if source.endswith("\n") else source + "\n"
sys.exit(0 if text == want + "\n" or text == want else 1)
PY
  done
fi

# The RTF of real sources opens in LibreOffice with the same text (where it is installed; its
# text filter writes blanks after the first of a run as U+2006 and a blank, and a form feed
# becomes a page break).
if command -v soffice > /dev/null && command -v python3 > /dev/null; then
  mkdir "$dir/lo"
  printf 'tab\there \xc3\xa9 \xe2\x82\xac \xe4\xb8\xad \xef\xbc\x81 {x} \\ end\n\x0cnext page\nlast\n' > "$dir/lo/u.txt"
  cp /usr/include/stdio.h "$dir/lo/stdio.h"
  for f in u.txt stdio.h; do "$tool" --format rtf "$dir/lo/$f" -o "$dir/lo/$f.rtf"; done
  HOME="$dir/lo" soffice --headless --convert-to "txt:Text (encoded):UTF8" --outdir "$dir/lo/out" \
    "$dir/lo/u.txt.rtf" "$dir/lo/stdio.h.rtf" > /dev/null 2>&1
  HOME="$dir/lo" soffice --headless --convert-to odt --outdir "$dir/lo/out" "$dir/lo/stdio.h.rtf" > /dev/null 2>&1
  if command -v unzip > /dev/null; then
    content=$(unzip -p "$dir/lo/out/stdio.h.odt" content.xml)
    for want in 'fo:color="#000080"' 'fo:color="#008000"' 'fo:font-weight="bold"' 'fo:font-style="italic"'; do
      case "$content" in *"$want"*) ;; *) echo "FAIL: LibreOffice keeps $want of the C++ highlighting"; fail=1 ;; esac
    done
  fi
  for f in u.txt stdio.h; do
    python3 - "$dir/lo/$f" "$dir/lo/out/$f.txt" <<'PY' || { echo "FAIL: LibreOffice reads the RTF of $f"; fail=1; }
import sys
source = open(sys.argv[1], encoding="utf-8").read().replace("\f", "")
text = open(sys.argv[2], encoding="utf-8-sig").read().replace("\r\n", "\n").replace("\u2006 ", " ")
sys.exit(0 if source.rstrip("\n") == text.rstrip("\n") else 1)
PY
  done
fi

# Usage.
check "$("$tool" --help | head -1 | cut -c1-19)" "usage: zorva-export" "--help prints the usage"
"$tool" --help > /dev/null; check "$?" 0 "--help exits 0"
check "$("$tool" --version | cut -d' ' -f1)" "zorva-export" "--version"
"$tool" --bogus "$dir/in.txt" 2> "$dir/err"; check "$?" 2 "unknown option exits 2"
grep -q "^usage: zorva-export" "$dir/err"; check "$?" 0 "unknown option prints the usage"
"$tool" --line-break xx "$dir/in.txt" 2>/dev/null; check "$?" 2 "bad option value exits 2"
"$tool" 2>/dev/null; check "$?" 2 "missing input exits 2"
"$tool" "$dir" 2>/dev/null; check "$?" 2 "a folder is not readable text"
exit $fail
