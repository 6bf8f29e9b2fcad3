#!/usr/bin/env python3
"""Times the converter on generated manuals against the copy floor and prints one table.

For each size it generates (once, then keeps) a manual with make_manual.py, and runs the copy
floor and the converter in turns, RUNS times each. A row gives the converter's median wall time,
its speed, its ratio to the floor's median over the same turns, its peak memory (resident set) and
that memory's ratio to the input, and, where valgrind is present, the instructions it executes
per MB under callgrind (only for sizes up to --callgrind-max, since callgrind is some fifty times
slower). Every conversion must end with status 0 and print nothing on standard error, or the
benchmark stops with status 1. MB means 1,000,000 bytes.

  run.py --converter build-release/topicsmith                 1, 5, 20 and 100 MB, 5 runs
  run.py --converter build-release/topicsmith --sizes "1 5" --runs 3
  run.py --converter build/topicsmith --check --sizes 1       only check the conversions
  run.py --converter build-release/topicsmith --sizes 20 --input other.scv   time another manual too
  run.py ... --input other.scv --input-options "--reference-limit 2000"   options for the further manuals
  run.py ... --html-help-sizes "5 20"     time these sizes with --html-help as well (default 20)

SIZES and RUNS in the environment give the defaults of --sizes and --runs.
"""
import argparse
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "make_manual.py")
MB = 1_000_000


def die(message):
    sys.stderr.write("bench: %s\n" % message)
    sys.exit(1)


def newer(path, *sources):
    return not os.path.exists(path) or any(os.path.getmtime(s) > os.path.getmtime(path) for s in sources)


def build_tool(work, name):
    """bench/NAME.c built with -O2 into the work folder (again when the source is newer)."""
    source, exe = os.path.join(HERE, name + ".c"), os.path.join(work, name)
    if newer(exe, source):
        subprocess.run([os.environ.get("CC", "cc"), "-O2", "-o", exe, source], check=True)
    return exe


def manual(work, size, seed):
    """The manual of that size and seed, generated unless an up-to-date one is kept."""
    path = os.path.join(work, "manual-%smb-seed%d.scv" % (format_size(size), seed))
    if newer(path, GENERATOR):
        tmp = path + ".part"
        subprocess.run([sys.executable, GENERATOR, "--size", str(size), "--seed", str(seed), "-o", tmp],
                       check=True)
        os.replace(tmp, path)
    return path


def format_size(size):
    return ("%g" % size).replace(".", "_")


def run_timed(measure, argv, err_path):
    """Runs argv under the measuring tool; returns (exit status, wall seconds, peak resident bytes)."""
    out = subprocess.run([measure, err_path] + argv, stdout=subprocess.PIPE, check=True).stdout.split()
    return int(out[0]), float(out[1]), int(out[2])


def check_quiet(what, status, err_path):
    """A conversion must end with status 0 and no message; anything else stops the benchmark."""
    with open(err_path, "rb") as f:
        err = f.read()
    if status != 0 or err:
        lines = err.decode("latin-1").splitlines()
        shown = "\n".join("    " + line for line in lines[:20])
        more = "\n    ... %d more lines" % (len(lines) - 20) if len(lines) > 20 else ""
        die("%s ended with status %d and %d lines on standard error%s\n%s%s"
            % (what, status, len(lines), ":" if lines else "", shown, more))


def converter_argv(converter, source, rtf, options=()):
    return [converter] + list(options) + ["-o", rtf, source]


def callgrind_instructions(argv, work, what):
    """Instructions that argv executes under callgrind, or None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    out = os.path.join(work, "callgrind.out")
    log = os.path.join(work, "callgrind.log")
    err = os.path.join(work, "callgrind.stderr")
    with open(err, "wb") as e:
        status = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                                 "--log-file=" + log] + argv,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=e).returncode
    check_quiet(what + " under callgrind", status, err)
    total = None
    with open(out) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                total = int(line.split()[1])
    os.remove(out)
    return total


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


def fmt_count(n):
    return "%.0f M" % (n / 1e6) if n is not None else "-"


def time_input(a, measure, floor, converter, source, size, options, work, err_path):
    """Runs the floor and the converter in turns on one input; returns the figures of its row."""
    rtf = os.path.join(work, "out.rtf")
    floor_out = os.path.join(work, "floor.out")
    conv_times, floor_times, peak = [], [], 0
    what = "converting %s" % os.path.basename(source)
    for _ in range(a.runs):
        status, wall, _ = run_timed(measure, [floor, source, floor_out], err_path)
        if status != 0:
            check_quiet("the copy floor", status, err_path)
        floor_times.append(wall)
        status, wall, rss = run_timed(measure, converter_argv(converter, source, rtf, options), err_path)
        check_quiet(what, status, err_path)
        conv_times.append(wall)
        peak = max(peak, rss)
    instructions = None
    if size <= a.callgrind_max:
        instructions = callgrind_instructions(converter_argv(converter, source, rtf, options), work, what)
    for path in (rtf, floor_out):
        if os.path.exists(path):
            os.remove(path)
    # What --html-help writes beside the RTF file.
    stem = os.path.splitext(rtf)[0]
    for suffix in (".hhp", ".hhc", ".hhk"):
        if os.path.exists(stem + suffix):
            os.remove(stem + suffix)
    shutil.rmtree(stem + ".html", ignore_errors=True)
    return (os.path.getsize(source), statistics.median(conv_times), statistics.median(floor_times),
            peak, instructions)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--converter", required=True, help="the topicsmith executable to time")
    ap.add_argument("--sizes", default=os.environ.get("SIZES") or "1 5 20 100",
                    help='sizes in MB, separated by blanks (default "1 5 20 100")')
    ap.add_argument("--runs", type=int, default=int(os.environ.get("RUNS") or 5),
                    help="timed runs of each program per size (default 5)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the generated manuals (default 1)")
    ap.add_argument("--work", default=None, help="folder for the manuals, the floor and the outputs "
                    "(default: a folder bench beside the converter)")
    ap.add_argument("--callgrind-max", type=float, default=5,
                    help="largest size in MB that is also run under callgrind (default 5; 0: none)")
    ap.add_argument("--build-type", default="", help="the converter's build type, shown under the table")
    ap.add_argument("--input", action="append", default=[], metavar="FILE",
                    help="a further manual to time after the generated ones (may be repeated)")
    ap.add_argument("--input-options", default="", metavar="OPTIONS",
                    help="converter options for the further manuals only, such as a --reference-limit "
                    "that a manual with many references to one node needs to convert without a warning")
    ap.add_argument("--html-help-sizes", default="20", metavar="SIZES",
                    help='sizes among --sizes that are timed again with --html-help (default "20"; "" none)')
    ap.add_argument("--check", action="store_true",
                    help="only check that each manual converts with status 0 and no message")
    a = ap.parse_args()

    converter = os.path.abspath(a.converter)
    if not os.access(converter, os.X_OK):
        die("no executable converter at %s" % converter)
    try:
        sizes = [float(s) for s in a.sizes.replace(",", " ").split()]
    except ValueError:
        die("sizes must be numbers of MB: %r" % a.sizes)
    if not sizes or any(s <= 0 for s in sizes) or a.runs < 1:
        die("give at least one positive size and at least one run")
    work = os.path.abspath(a.work or os.path.join(os.path.dirname(converter), "bench"))
    os.makedirs(work, exist_ok=True)
    err_path = os.path.join(work, "stderr.txt")

    input_options = shlex.split(a.input_options)
    measure = build_tool(work, "measure")
    if a.check:
        checked = [(manual(work, size, a.seed), ()) for size in sizes]
        checked += [(os.path.abspath(p), input_options) for p in a.input]
        for source, options in checked:
            with tempfile.TemporaryDirectory(dir=work) as tmp:
                argv = converter_argv(converter, source, os.path.join(tmp, "out.rtf"), options)
                status, wall, _ = run_timed(measure, argv, err_path)
            check_quiet("converting %s" % os.path.basename(source), status, err_path)
            print("ok  %s (%d bytes) converts with status 0 and no message in %.2f s"
                  % (os.path.basename(source), os.path.getsize(source), wall))
        return

    floor = build_tool(work, "copy_floor")
    inputs = [("%g MB" % size, manual(work, size, a.seed), size, ()) for size in sizes]
    html_help_sizes = [float(s) for s in a.html_help_sizes.replace(",", " ").split()]
    inputs += [("%g MB --html-help" % size, manual(work, size, a.seed), size, ("--html-help",))
               for size in sizes if size in html_help_sizes]
    inputs += [(os.path.basename(path), os.path.abspath(path), os.path.getsize(path) / MB, input_options)
               for path in a.input]
    rows = []
    for label, source, size, options in inputs:
        rows.append((label,) + time_input(a, measure, floor, converter, source, size, options, work, err_path))
        sys.stderr.write("bench: %s done\n" % label)

    print("| input | wall (median of %d) | MB/s | floor | × floor | peak memory | × input | instructions per MB |"
          % a.runs)
    print("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for label, nbytes, wall, floor_wall, peak, instructions in rows:
        mb = nbytes / MB
        print("| %s | %.3f s | %.1f | %.3f s | %.1f | %.1f MB | %.2f | %s |"
              % (label, wall, mb / wall, floor_wall, wall / floor_wall, peak / MB, peak / nbytes,
                 fmt_count(instructions / mb) if instructions is not None else "-"))
    by_label = {r[0]: r for r in rows}
    for label, row in by_label.items():
        plain = by_label.get(label.replace(" --html-help", ""))
        if label.endswith(" --html-help") and plain is not None:
            print("\nWith --html-help the %s manual takes %.2f times the time without it." % (plain[0], row[2] / plain[2]))
    counted = [r[0] for r in rows if r[5] is not None]
    print()
    print("Manuals from bench/make_manual.py with seed %d; %s; %s, %d CPUs visible."
          % (a.seed, os.path.basename(converter) + (" (%s build)" % a.build_type if a.build_type else ""),
             cpu_name(), os.cpu_count() or 0))
    if counted:
        print("Instructions counted with callgrind on %s only." % ", ".join(counted))
    elif not shutil.which("valgrind"):
        print("Instructions not counted: valgrind is not installed.")
    generated = rows[:len(sizes)]
    if len(generated) > 1:
        small, large = min(generated, key=lambda r: r[1]), max(generated, key=lambda r: r[1])
        per = lambda r: r[2] / r[1]
        print("Wall time per MB at %s is %.2f times that at %s."
              % (large[0], per(large) / per(small), small[0]))
    if a.build_type and not a.build_type.startswith("Release"):
        print("Note: not a release build; `make bench` builds and times one.")


if __name__ == "__main__":
    main()
