#!/usr/bin/env bash
# End-to-end tests of the built executable: what only a real process shows
# (exit statuses, files on disk, the two standard streams, the environment).
# TOPICSMITH names the executable. Prints one line per check and a summary.
set -u

prog=${TOPICSMITH:?set TOPICSMITH to the topicsmith executable}
case $prog in /*) ;; *) prog=$PWD/$prog ;; esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

prologue='{\rtf1\windows \deff0{\fonttbl
{\f0\fswiss MS Sans Serif;}{\f1\fmodern Courier New;}{\f2\ftech Symbol;}}\fs20
'
epilogue='}
'
version_line='This is Topicsmith version 1.2 (Orvale Pagewright version 1.55).
'
usage_first='Usage: topicsmith [options] scrivo-file...'

pass() { passed=$((passed + 1)); echo "ok    $1"; }
fail() {
  failed=$((failed + 1))
  echo "FAIL  $1"
  shift
  for detail in "$@"; do printf '      %s\n' "$detail"; done
}

# A fresh directory for one scenario; the program runs inside it.
fresh() {
  dir=$work/$1
  mkdir -p "$dir"
}

# run ARGS...: runs the program in $dir; fills $out, $err and $status.
run() {
  (cd "$dir" && "$prog" "$@") >"$work/stdout" 2>"$work/stderr"
  status=$?
  out=$(cat "$work/stdout"; printf x)
  out=${out%x}
  err=$(cat "$work/stderr"; printf x)
  err=${err%x}
}

# Runs with extra words before the program (env, setpriv).
run_with() {
  local -a before=()
  while [ "$1" != -- ]; do before+=("$1"); shift; done
  shift
  (cd "$dir" && "${before[@]}" "$prog" "$@") >"$work/stdout" 2>"$work/stderr"
  status=$?
  out=$(cat "$work/stdout"; printf x)
  out=${out%x}
  err=$(cat "$work/stderr"; printf x)
  err=${err%x}
}

check_status() {
  if [ "$status" = "$2" ]; then pass "$1"; else fail "$1" "status $status, expected $2" "stderr: ${err:0:300}"; fi
}
check_equal() {  # description, actual, expected
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "got:      $(printf %q "${2:0:400}")" "expected: $(printf %q "${3:0:400}")"; fi
}
check_file() {  # description, path, expected contents
  if [ ! -f "$2" ]; then fail "$1" "$2 was not written"; return; fi
  local contents
  contents=$(cat "$2"; printf x)
  check_equal "$1" "${contents%x}" "$3"
}
check_absent() {
  if [ -e "$2" ]; then fail "$1" "$2 exists"; else pass "$1"; fi
}
# The files in $dir, one line, sorted.
listing() { (cd "$dir" && ls -A | tr '\n' ' '); }

# --- usage and version ------------------------------------------------------

fresh usage
printf '@setfilename doc.rtf\n' >"$dir/doc.scv"
run
check_status "no arguments: status 4" 4
check_equal "no arguments: usage on stderr" "${err%%$'\n'*}" "$usage_first"
check_equal "no arguments: nothing on stdout" "$out" ""
run --bogus doc.scv
check_status "unknown option: status 4" 4
case $err in *"$usage_first"*) pass "unknown option: usage on stderr" ;;
  *) fail "unknown option: usage on stderr" "$err" ;; esac
check_absent "unknown option: nothing converted" "$dir/doc.rtf"
run --fill-column=abc doc.scv
check_status "unreadable number: status 4" 4
check_equal "unreadable number: named before the usage text" "${err%%$'\n'*}" \
  "topicsmith: invalid argument \`abc' for \`--fill-column'"

for words in "-V doc.scv" "doc.scv --version"; do
  # shellcheck disable=SC2086
  run $words
  check_status "$words: status 0" 0
  check_equal "$words: the version line on stderr" "$err" "$version_line"
  check_equal "$words: nothing on stdout" "$out" ""
  check_absent "$words: nothing converted" "$dir/doc.rtf"
done

run --help
check_status "--help: status 0" 0
check_equal "--help: the usage text first, on stdout" "${out%%$'\n'*}" "$usage_first"
case $out in *"\`--hpj'               to write a help project file"*"\`--help'              to print this text and exit."$'\n\n') pass "--help: the further options last" ;;
  *) fail "--help: the further options last" "$out" ;; esac
check_equal "--help: nothing on stderr" "$err" ""
check_absent "--help: nothing converted" "$dir/doc.rtf"

# --- a plain conversion -----------------------------------------------------

fresh plain
printf '\\input other\n@setfilename  doc.rtf  \n' >"$dir/doc.scv"
run doc.scv
check_status "conversion: status 0" 0
check_equal "conversion: progress line on stdout" "$out" "Making RTF file \`doc.rtf' from \`doc.scv'."$'\n'
check_equal "conversion: stderr empty" "$err" ""
check_file "conversion: header and closing brace byte for byte" "$dir/doc.rtf" "$prologue$epilogue"

fresh suffix
printf '@setfilename manual.rtf\n' >"$dir/manual.scv"
run manual
check_status "suffix search: manual finds manual.scv" 0
check_equal "suffix search: progress line names manual" "$out" "Making RTF file \`manual.rtf' from \`manual'."$'\n'
check_file "suffix search: output written" "$dir/manual.rtf" "$prologue$epilogue"

fresh warnings
printf '@setfilename doc.rtf\n@foliotop\n' >"$dir/doc.scv"
run doc.scv
check_status "only warnings: status 0" 0
check_equal "only warnings: the warning" "$err" "doc.scv:2: Warning: The command \`@foliotop' is obsolete."$'\n'

fresh errors
printf '@setfilename doc.rtf\nText\n@nosuch\n' >"$dir/doc.scv"
run doc.scv
check_status "located error: status 2" 2
check_equal "located error: message" "$err" "doc.scv:3: Unknown folio command \`nosuch'."$'\n'
if [ -f "$dir/doc.rtf" ] && [ "$(tail -c 2 "$dir/doc.rtf")" = "}" ]; then
  pass "located error: output still finished"
else
  fail "located error: output still finished"
fi

# --- options and file names -------------------------------------------------

fresh order
printf '@setfilename doc.rtf\n@foliotop\n' >"$dir/doc.scv"
run doc.scv --no-warn
check_status "option after the file name: applied" 0
check_equal "option after the file name: warning silenced" "$err" ""
run_with env POSIXLY_CORRECT=1 -- doc.scv --no-warn
check_status "POSIXLY_CORRECT: option after the file is a file name" 2
check_equal "POSIXLY_CORRECT: both words are files" "$err" \
  "doc.scv:2: Warning: The command \`@foliotop' is obsolete."$'\n'"--no-warn: No such file or directory"$'\n'
run_with env POSIXLY_CORRECT=1 -- --no-warn doc.scv
check_equal "POSIXLY_CORRECT: option before the file still works" "$err" ""

fresh output
printf '@setfilename a.rtf\n' >"$dir/a.scv"
printf '@setfilename b.rtf\n' >"$dir/b.scv"
run -o out.rtf a.scv b.scv
check_status "-o: status 0" 0
check_file "-o: first file into the named output" "$dir/out.rtf" "$prologue$epilogue"
check_absent "-o: first file's own name unused" "$dir/a.rtf"
check_file "-o: second file by its @setfilename" "$dir/b.rtf" "$prologue$epilogue"
rm -f "$dir"/*.rtf
run -o - a.scv
check_status "-o -: status 0" 0
check_equal "-o -: the RTF alone on stdout" "$out" "$prologue$epilogue"
check_equal "-o -: no file written" "$(listing)" "a.scv b.scv "

fresh nosetfilename
printf 'Only text\n' >"$dir/plain.scv"
: >"$dir/empty.scv"
printf '@setfilename doc.rtf\n' >"$dir/doc.scv"
run plain.scv empty.scv doc.scv
check_status "no @setfilename: status 2" 2
check_equal "no @setfilename: the messages" "$err" \
  "No \`@setfilename' found in \`plain.scv'"$'\n'"No \`@setfilename' found in \`empty.scv'"$'\n'
check_equal "no @setfilename: only the good file written" "$(listing)" "doc.rtf doc.scv empty.scv plain.scv "
run -o whole.rtf plain.scv
case $(cat "$dir/whole.rtf" 2>/dev/null) in *"Only text"*) pass "-o without @setfilename: whole file converted" ;;
  *) fail "-o without @setfilename: whole file converted" ;; esac

# --- inputs that cannot be read ---------------------------------------------

fresh inputs
mkdir "$dir/chapter"
printf '@setfilename doc.rtf\n' >"$dir/doc.scv"
run nothere chapter doc.scv
check_status "missing and directory inputs: status 2" 2
check_equal "missing and directory inputs: the system's messages" "$err" \
  "nothere: No such file or directory"$'\n'"chapter: Is a directory"$'\n'
check_file "missing and directory inputs: next file converted" "$dir/doc.rtf" "$prologue$epilogue"

printf '@setfilename secret.rtf\n' >"$dir/secret.scv"
chmod 000 "$dir/secret.scv"
unreadable_runner=()
if [ "$(id -u)" = 0 ]; then
  # Root reads anything; without these capabilities it obeys the file mode.
  if setpriv --bounding-set=-dac_override,-dac_read_search true 2>/dev/null; then
    unreadable_runner=(setpriv --bounding-set=-dac_override,-dac_read_search)
  else
    unreadable_runner=(skip)
  fi
fi
if [ "${unreadable_runner[0]:-}" = skip ]; then
  echo "skip  unreadable input (running as root without setpriv)"
else
  run_with env "${unreadable_runner[@]}" -- secret.scv
  check_status "unreadable input: status 2" 2
  check_equal "unreadable input: the system's message" "$err" "secret.scv: Permission denied"$'\n'
  check_absent "unreadable input: nothing written" "$dir/secret.rtf"
fi
chmod 600 "$dir/secret.scv"

# --- output files -----------------------------------------------------------

fresh badoutput
printf '@setfilename nodir/a.rtf\n' >"$dir/a.scv"
printf '@setfilename ./././\n' >"$dir/dots.scv"
printf '@setfilename c.rtf\n' >"$dir/c.scv"
run a.scv dots.scv c.scv
check_status "output not creatable: status 2" 2
check_equal "output not creatable: messages" "$err" \
  "nodir/a.rtf: No such file or directory"$'\n'"./././: Is a directory"$'\n'
check_equal "output not creatable: progress lines for all three" "$(printf %s "$out" | wc -l | tr -d ' ')" 3
check_file "output not creatable: next file converted" "$dir/c.rtf" "$prologue$epilogue"

fresh absolute
mkdir -p "$dir/src" "$dir/cwd"
printf '@setfilename beside.rtf\n' >"$dir/src/doc.scv"
dir_of_input=$dir/src
dir=$dir/cwd
run "$dir_of_input/doc.scv"
check_status "absolute input: status 0" 0
check_file "absolute input: output beside the input" "$dir_of_input/beside.rtf" "$prologue$epilogue"
check_equal "absolute input: nothing in the current directory" "$(listing)" ""

fresh home
mkdir -p "$dir/myhome"
printf '@setfilename ~/h.rtf\n' >"$dir/doc.scv"
run_with env "HOME=$dir/myhome" -- doc.scv
check_status "~/ with HOME: status 0" 0
check_equal "~/ with HOME: the progress line keeps the name" "$out" "Making RTF file \`~/h.rtf' from \`doc.scv'."$'\n'
check_file "~/ with HOME: written under HOME" "$dir/myhome/h.rtf" "$prologue$epilogue"
# The next checks name a directory that does not exist, so that nothing is
# written into a real home directory: the message shows the expanded path.
me=$(id -un)
my_home=$(getent passwd "$me" | cut -d: -f6)
missing=no-such-dir-$$
printf '@setfilename ~/%s/x.rtf\n' "$missing" >"$dir/unset.scv"
printf '@setfilename ~%s/%s/x.rtf\n' "$me" "$missing" >"$dir/user.scv"
printf '@setfilename ~nosuchuser%s/x.rtf\n' "$$" >"$dir/nouser.scv"
if [ -n "$my_home" ]; then
  run_with env -u HOME -- unset.scv
  check_equal "~/ without HOME: the user database's home" "$err" "$my_home/$missing/x.rtf: No such file or directory"$'\n'
  run user.scv
  check_equal "~user: that user's home" "$err" "$my_home/$missing/x.rtf: No such file or directory"$'\n'
else
  echo "skip  ~/ without HOME and ~user (no user database entry for $me)"
fi
run nouser.scv
check_equal "~unknown user: name left unchanged" "$err" "~nosuchuser$$/x.rtf: No such file or directory"$'\n'

# --- the help project and contents file ------------------------------------

fresh helpfiles
printf '@setfilename guide.rtf\n@settitle Guide\n@node Top\n@top Home\n@menu\n* One::\n@end menu\n@node One\n@chapter One\n' >"$dir/doc.scv"
printf 'an older project file, longer than the new one will be, so that a half replaced file shows\n' >"$dir/guide.hpj"
run --hpj --contents --browse doc.scv
check_status "help files: status 0" 0
check_equal "help files: stderr empty" "$err" ""
check_file "help files: the project file replaced whole" "$dir/guide.hpj" \
  "[OPTIONS]"$'\n'"TITLE=Guide"$'\n'"CONTENTS=Top"$'\n'"ERRORLOG=guide.err"$'\n'"CNT=guide.cnt"$'\n\n'"[FILES]"$'\n'"guide.rtf"$'\n\n'"[CONFIG]"$'\n'"BrowseButtons()"$'\n'
check_file "help files: the contents file" "$dir/guide.cnt" \
  ":Base guide.hlp"$'\n'":Title Guide"$'\n'"1 Home=Top"$'\n'"1 One=One"$'\n'
check_equal "help files: no temporary file left" "$(listing)" "doc.scv guide.cnt guide.hpj guide.rtf "
rm -f "$dir"/guide.*
mkdir "$dir/guide.cnt"
run --hpj --contents doc.scv
check_status "contents file onto a directory: status 2" 2
check_equal "contents file onto a directory: the system's message with its name" "$err" "guide.cnt: Is a directory"$'\n'
check_equal "contents file onto a directory: no temporary file left" "$(listing)" "doc.scv guide.cnt guide.hpj guide.rtf "
rmdir "$dir/guide.cnt"
rm -f "$dir"/guide.*
run --hpj -o guide.hpj doc.scv
check_status "RTF named like the project file: status 2" 2
check_equal "RTF named like the project file: the message" "$err" "\`guide.hpj' would overwrite the RTF file; not written"$'\n'
case $(head -c 5 "$dir/guide.hpj") in '{\rtf') pass "RTF named like the project file: the RTF kept" ;;
  *) fail "RTF named like the project file: the RTF kept" ;; esac
rm -f "$dir"/guide.*
run --hpj --contents -o - doc.scv
check_equal "help files with -o -: the RTF alone on stdout" "${out:0:5}" '{\rtf'
check_equal "help files with -o -: nothing beside it" "$(listing)" "doc.scv "

# --- the error limit --------------------------------------------------------

fresh limit
{
  printf '@setfilename doc.rtf\nSome text.\n\n'
  for _ in $(seq 150); do printf '@nosuch\n'; done
  printf 'After the errors.\n'
} >"$dir/doc.scv"
run doc.scv
check_status "150 errors: status 1" 1
check_equal "150 errors: 100 messages" "$(printf %s "$err" | grep -c "Unknown folio command")" 100
check_equal "150 errors: last message on line 103" "$(printf %s "$err" | sed -n 100p)" \
  "doc.scv:103: Unknown folio command \`nosuch'."
check_equal "150 errors: gives up last" "$(printf %s "$err" | tail -n 1)" "Too many errors!  Gave up."
if [ -f "$dir/doc.rtf" ] && [ "$(head -c 5 "$dir/doc.rtf")" = '{\rtf' ] && [ "$(tail -c 2 "$dir/doc.rtf")" != "}" ]; then
  pass "150 errors: output begun and left without its closing brace"
else
  fail "150 errors: output begun and left without its closing brace"
fi
run -e 0 doc.scv
check_status "error limit 0: no limit, status 2" 2
check_equal "error limit 0: all 150 messages" "$(printf %s "$err" | grep -c "Unknown folio command")" 150

# --- files of other kinds and failing writes ---------------------------------

fresh streams
printf '@setfilename s.rtf\nhello\n' >"$dir/s.scv"
(cd "$dir" && printf 'hello\n' | "$prog" -o piped.rtf /dev/stdin) >"$work/stdout" 2>"$work/stderr"
status=$?
check_status "a pipe named on the command line: status 0" 0
check_file "a pipe named on the command line: read to its end" "$dir/piped.rtf" "${prologue}hello\\par
\\par
$epilogue"
printf '@setfilename p.rtf\n@include /proc/self/status\n' >"$dir/p.scv"
run p.scv
check_status "@include of a /proc file: status 0" 0
if grep -q 'Name:' "$dir/p.rtf"; then pass "@include of a /proc file: its text is read"; else
  fail "@include of a /proc file: its text is read" "$(head -c 300 "$dir/p.rtf")"; fi
mkfifo "$dir/fifo"
printf '@setfilename f.rtf\n@include fifo\n@include /dev/zero\nafter\n' >"$dir/f.scv"
run_with timeout 10 -- f.scv
check_status "@include of a FIFO and a device: refused at once, status 2" 2
check_equal "@include of a FIFO and a device: the messages" "$err" \
  "f.scv:3: \`@include fifo': Not a regular file."$'\n'"f.scv:4: \`@include /dev/zero': Not a regular file."$'\n'
check_file "@include of a FIFO and a device: the rest converted" "$dir/f.rtf" "${prologue}after\\par
\\par
$epilogue"

(cd "$dir" && "$prog" -o - s.scv >/dev/full) 2>"$work/stderr"
status=$?
err=$(cat "$work/stderr")
check_status "standard output full: status 2" 2
check_equal "standard output full: reported once" "$err" "standard output: No space left on device"
(cd "$dir" && "$prog" -o - s.scv >&-) 2>"$work/stderr"
status=$?
err=$(cat "$work/stderr")
check_status "standard output closed: status 2" 2
check_equal "standard output closed: reported once" "$err" "standard output: Bad file descriptor"
(cd "$dir" && "$prog" -o /dev/full s.scv) >/dev/null 2>"$work/stderr"
status=$?
err=$(cat "$work/stderr")
check_status "output file full: status 2" 2
check_equal "output file full: reported with its name" "$err" "/dev/full: No space left on device"

# The HTML Help project on a real file system: its folder replaced whole, nothing
# left of a failed attempt, the older project kept when the folder cannot be made.
fresh html_help
printf '@setfilename h.rtf\n@node Top\n@top Home\n@menu\n* One::\n@end menu\n@node One\n@chapter One\nText.\n' > "$dir/h.scv"
run --html-help h.scv
check_status "--html-help: status 0" 0
check_equal "--html-help: the project beside the RTF file" "$(listing)" "h.hhc h.hhk h.hhp h.html h.rtf h.scv "
check_equal "--html-help: a page per topic and the style sheet" "$(cd "$dir/h.html" && ls | tr '\n' ' ')" \
  "One.htm Top.htm topics.css "
touch "$dir/h.html/Stale.htm"
run --html-help h.scv
check_equal "--html-help again: no stale page, no folder left aside" \
  "$(cd "$dir" && ls -A h.html | tr '\n' ' ')$(listing)" "One.htm Top.htm topics.css h.hhc h.hhk h.hhp h.html h.rtf h.scv "
rm -rf "$dir/h.html"
echo "a file" > "$dir/h.html"
echo "old" > "$dir/h.hhp"
run --html-help h.scv
check_status "--html-help over a file: status 2" 2
check_equal "--html-help over a file: reported with its name" "$err" "h.html: Not a directory
"
check_file "--html-help over a file: the older project file stays" "$dir/h.hhp" "old
"
check_equal "--html-help over a file: nothing left aside" "$(listing)" "h.hhc h.hhk h.hhp h.html h.rtf h.scv "

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
