#!/usr/bin/env python3
"""Sums the step times of a build by kind, from the build folder's .ninja_log.

    scripts/ninja-log-sum.py BUILD-FOLDER-OR-LOG [--top N]

A step is one command of the build. The log holds a line per output, so a step with several outputs
(a check's stamp and its absolute twin, moc's timestamp and its compilation source, a generator's
files) is counted once: by its start, end and command hash. When a folder was built more than once,
the last run of each step counts. The time of a step is its wall time as the build tool saw it; on a
build with one job per free core that is the compiler's CPU time, near enough.

Kinds, by the step's first output:
  library sources   objects of src/, peers/ and tools/ (with their moc and resource sources)
  test sources      objects of tests/ programs
  test support      objects of tests/support (the shared fixtures and helpers)
  bench, fuzz       objects of bench/ and fuzz/
  checks            the build's checks: test-source, include and layer stamps (*-checked)
  moc               moc and uic runs (the *_autogen timestamps)
  generated         code generators (Thrift, pictures, icons)
  links             libraries and programs
With --top N the N longest steps follow, each with its time and output.
"""
import pathlib
import sys


def kind_of(output):
    path = output
    if path.endswith("-checked") or path.endswith(".checked"):
        return "checks"
    if "_autogen/timestamp" in path or path.endswith("_autogen/mocs_compilation.cpp"):
        return "moc"
    if path.endswith(".o"):
        if path.startswith("tests/support/"):
            return "test support"
        for prefix, kind in (("tests/", "test sources"), ("bench/", "bench"), ("fuzz/", "fuzz")):
            if path.startswith(prefix):
                return kind
        return "library sources"
    name = path.rsplit("/", 1)[-1]
    if name.endswith((".a", ".so")) or ".so." in name or "." not in name:
        return "links"
    return "generated"


def steps(log):
    """(milliseconds, output) per step, the last run of each."""
    lines = log.read_text(encoding="utf-8").splitlines()
    if not lines or not lines[0].startswith("# ninja log"):
        raise SystemExit(f"{log}: not a ninja log")
    last = {}  # output -> (start, end, hash)
    order = []
    for line in lines[1:]:
        fields = line.split("\t")
        if len(fields) != 5:
            continue
        start, end, _, output, command_hash = fields
        if output not in last:
            order.append(output)
        last[output] = (int(start), int(end), command_hash)
    seen = {}
    for output in order:
        key = last[output]
        # The relative name of an output comes first; its absolute twin adds nothing.
        if key not in seen or (seen[key].startswith("/") and not output.startswith("/")):
            seen[key] = output
    return [(end - start, output) for (start, end, _), output in seen.items()]


def main(argv):
    if not argv or argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if argv else 2
    target = pathlib.Path(argv[0])
    log = target / ".ninja_log" if target.is_dir() else target
    top = int(argv[argv.index("--top") + 1]) if "--top" in argv else 0
    build = str(log.resolve().parent) + "/"
    sums = {}
    all_steps = []
    for ms, output in steps(log):
        if output.startswith(build):
            output = output[len(build):]
        kind = kind_of(output)
        total, count = sums.get(kind, (0, 0))
        sums[kind] = (total + ms, count + 1)
        all_steps.append((ms, kind, output))
    width = max(len(k) for k in sums) if sums else 0
    grand = sum(t for t, _ in sums.values())
    for kind, (total, count) in sorted(sums.items(), key=lambda item: -item[1][0]):
        print(f"{kind:<{width}}  {total / 1000:8.1f} s  {count:5d} steps")
    print(f"{'all':<{width}}  {grand / 1000:8.1f} s  {sum(c for _, c in sums.values()):5d} steps")
    if top:
        print()
        for ms, kind, output in sorted(all_steps, reverse=True)[:top]:
            print(f"{ms / 1000:7.1f} s  {kind:<{width}}  {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
