#!/usr/bin/env python3
"""Keeps each test source's file-local names in a namespace of its own.

The sources of a test program (and of the benchmark program, bench/) compile together in one batch
(unity build), so the file-local names of one source (helpers, fixtures, stand-ins,
using-directives) would meet the others'. Each test source therefore holds its code in a per-file
namespace:

    #include ...

    namespace {
    namespace CAMPUS_TEST_FILE {
    ... helpers, fixtures, stand-ins, TESTs ...
    #include "SomeTest.moc"   // a source with Q_OBJECT classes: their moc output, at the end
    }  // namespace CAMPUS_TEST_FILE
    }  // namespace

In a batch CMake defines CAMPUS_TEST_FILE to a name of its own for each source (the programs'
UNITY_BUILD_UNIQUE_ID, cmake/ProgramSources.cmake); compiled alone the macro is not defined and the
namespace is called CAMPUS_TEST_FILE, which is just as good. moc sees the macro defined empty: a
Q_OBJECT class keeps its plain name (a stand-in is found by its class name, as the screen it stands
in for), and its moc output, included inside the per-file namespace, finds this file's class. Only
Q_DECLARE_METATYPE and #undef may follow the namespace. A source without tests (a helper that
defines what a header of its folder declares, a benchmark) keeps its file-local names in the same namespace:
each anonymous namespace holds the per-file namespace, nothing is `static` at namespace scope, no
using-directive stands outside it, and the code outside names the helpers `CAMPUS_TEST_FILE::name`.

    scripts/wrap-test-sources.py [file or folder ...]     wraps the test sources (default: those
                                                         under tests/); running it again changes
                                                         nothing, and code added outside the
                                                         wrap goes back in
    scripts/wrap-test-sources.py --check file ...        fails, naming file and line, when a source
                                                         breaks the rule
        [--list FILE] [--stamp STAMP]                    the sources named in FILE (one a line) too;
                                                         with a stamp, only the sources changed since
                                                         they last passed are read, and STAMP is
                                                         touched when all pass (the build checks every
                                                         test and benchmark source in one such step)
"""
import pathlib
import re
import sys

ID = "CAMPUS_TEST_FILE"
OPEN = f"namespace {ID} {{"
CLOSE = f"}}  // namespace {ID}"
DOCS = "docs/screens.md, Tests"
ROOT = pathlib.Path(__file__).resolve().parent.parent
TEST_MACRO = re.compile(r"^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(", re.M)
MOC_INCLUDE = re.compile(r'^\s*#\s*include\s+"[^"]*\.moc"')
# A table of entries included where it is used (an X-macro list) may sit inside the code.
HEADER_INCLUDE = re.compile(r'^\s*#\s*include\s+(<[^>]*>|"[^"]*(?<!\.inc)(?<!\.moc)")')
UNDEF = re.compile(r"^\s*#\s*undef\s+(\w+)")
DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)")
METATYPE = re.compile(r"^\s*Q_DECLARE_METATYPE\s*\(")


def blank_out(text):
    """The text with comments, string and character literals blanked (newlines and length kept)."""
    out, i, n = [], 0, len(text)

    def blank(chunk):
        return re.sub(r"[^\n]", " ", chunk)

    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(blank(text[i:j]))
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(blank(text[i:j]))
            i = j
            continue
        previous = text[i - 1] if i else " "
        raw = re.match(r'(u8|u|U|L)?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if raw and not (previous.isalnum() or previous == "_"):
            end = text.find(")" + raw.group(2) + '"', i + raw.end())
            j = n if end < 0 else end + len(raw.group(2)) + 2
            out.append(blank(text[i:j]))
            i = j
            continue
        c = text[i]
        # A quote after a digit or letter is a digit separator, unless the letters are a character
        # literal's prefix (u'/', L'x', u8'a').
        prefixed = re.search(r"(?<![A-Za-z0-9_])(u8|u|U|L)$", text[max(0, i - 3):i]) is not None
        if c == '"' or (c == "'" and (prefixed or not previous.isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if j < n and text[j] == c:
                out.append(c + blank(text[i + 1:j]) + c)
                i = j + 1
            else:
                # Unterminated on its line: the line ends as it did.
                out.append(c + blank(text[i + 1:j]))
                i = j
            continue
        out.append(c)
        i += 1
    return "".join(out)


class Source:
    def __init__(self, path, text):
        self.path = path
        self.lines = text.split("\n")
        self.trailing_newline = text.endswith("\n")
        if self.trailing_newline:
            self.lines.pop()
        self.code = blank_out("\n".join(self.lines)).split("\n")
        self.is_test = bool(TEST_MACRO.search(text))
        # Which lines are preprocessor lines (with their continuations).
        self.preprocessor = []
        going_on = False
        for line in self.code:
            is_pp = going_on or line.lstrip().startswith("#")
            self.preprocessor.append(is_pp)
            going_on = is_pp and line.rstrip().endswith("\\")

    def is_code(self, i):
        return not self.preprocessor[i] and self.code[i].strip() != ""

    def matching_close(self, i):
        """Index of the line that closes the first brace opened on line i."""
        depth = 0
        for j in range(i, len(self.code)):
            if self.preprocessor[j]:
                continue
            for ch in self.code[j]:
                if ch == "{":
                    depth += 1
                elif ch == "}":
                    depth -= 1
                    if depth == 0:
                        return j
        return None

    def body_start(self):
        return next((i for i in range(len(self.lines)) if self.is_code(i)), None)

    def epilogue_start(self):
        """First line of the tail that stays outside: Q_DECLARE_METATYPE, #undef (and moc output, which
        the wrap moves inside)."""
        i = len(self.lines)
        while i > 0:
            line = self.lines[i - 1]
            code = self.code[i - 1].strip()
            if code == "" or MOC_INCLUDE.match(line) or UNDEF.match(line) or METATYPE.match(line):
                i -= 1
            else:
                break
        # Comments and blank lines just before the tail belong to the code above it.
        while i < len(self.lines) and self.code[i].strip() == "":
            i += 1
        return i


def problems(path, text):
    """What breaks the rule in one source, as (line, message)."""
    source = Source(path, text)
    found = []
    if source.is_test:
        start = source.body_start()
        if start is None:
            return found
        includes = [i for i in range(start, len(source.lines)) if HEADER_INCLUDE.match(source.lines[i])]
        for i in includes:
            found.append((i + 1, "an #include after the first code: includes go first, outside the per-file namespace"))
        second = next((i for i in range(start + 1, len(source.lines)) if source.is_code(i)), None)
        if source.code[start].strip() != "namespace {" or second is None or source.code[second].strip() != OPEN:
            found.append((start + 1, f"test code outside the per-file namespace: the code after the includes "
                                     f"goes in `namespace {{ namespace {ID} {{ ... }} }}`"))
        else:
            close = source.matching_close(start)
            after = close + 1 if close is not None else len(source.lines)
            for i in range(after, len(source.lines)):
                if source.is_code(i) and not METATYPE.match(source.lines[i]):
                    found.append((i + 1, "test code after the per-file namespace: only Q_DECLARE_METATYPE "
                                         "and #undef stay outside it"))
                    break
                if MOC_INCLUDE.match(source.lines[i]):
                    found.append((i + 1, "moc output after the per-file namespace: it goes at the end of the "
                                         "per-file namespace, where the names of this file's classes are found"))
    else:
        # A helper: file-local names only in the per-file namespace.
        inside = []  # stack of booleans: is the brace a per-file namespace (or within one)?
        kinds = []
        previous_code = ""
        for i, line in enumerate(source.code):
            if source.preprocessor[i]:
                continue
            stripped = line.strip()
            within = bool(inside) and inside[-1]
            at_namespace_scope = all(k == "namespace" for k in kinds)
            if at_namespace_scope and not within and re.match(r"static\b", stripped):
                found.append((i + 1, f"a file-local name outside the per-file namespace: `static` at namespace "
                                     f"scope; put it in `namespace {{ namespace {ID} {{ ... }} }}`"))
            if at_namespace_scope and not within and re.match(r"using\s+namespace\b", stripped):
                found.append((i + 1, f"a using-directive outside the per-file namespace: it would reach the next "
                                     f"source of the batch"))
            if stripped and at_namespace_scope and not within and previous_code == "namespace {" and stripped != OPEN:
                found.append((i + 1, f"an anonymous namespace without the per-file namespace: open it with "
                                     f"`namespace {{ namespace {ID} {{`"))
            for m in re.finditer(r"[{}]", line):
                if m.group() == "{":
                    head = line[:m.start()].strip()
                    is_namespace = bool(re.search(r"(^|\s)namespace(\s+[\w:]+)?\s*$", head)) or \
                        (head == "" and re.search(r"(^|\s)namespace(\s+[\w:]+)?\s*$", previous_code))
                    kinds.append("namespace" if is_namespace else "other")
                    inside.append(within or head == f"namespace {ID}")
                else:
                    if kinds:
                        kinds.pop()
                        inside.pop()
            if stripped:
                previous_code = stripped
    # A macro stays in its file.
    defined = {}
    for i, line in enumerate(source.lines):
        m = DEFINE.match(line)
        if m and source.preprocessor[i]:
            defined[m.group(1)] = i
        m = UNDEF.match(line)
        if m and m.group(1) in defined and defined[m.group(1)] < i:
            del defined[m.group(1)]
    for name, i in sorted(defined.items(), key=lambda item: item[1]):
        found.append((i + 1, f"macro {name} is not #undef'd at the end of the file: it would reach the next "
                             f"source of the batch"))
    return found


def mark(path):
    """What tells that a file changed: its size and modification time."""
    status = path.stat()
    return f"{status.st_size}:{status.st_mtime_ns}"


def check(paths, stamp=None):
    """Checks the sources; 1 when one breaks the rule. With a stamp (the build's), a record beside it
    (STAMP.passed) keeps the size and time of every source that passed, and of this script: a source
    unchanged since it passed is not read again, so a build after an edit checks the edited sources
    only. The stamp is touched when every source passes, and only then: a failed source keeps the
    build's check out of date until it is put right."""
    record = stamp.with_name(stamp.name + ".passed") if stamp else None
    checker = "checker " + mark(pathlib.Path(__file__).resolve())
    passed = {}
    if record and record.exists():
        lines = record.read_text(encoding="utf-8").split("\n")
        if lines[0] == checker:
            for line in lines[1:]:
                if line:
                    size_and_time, _, name = line.partition(" ")
                    passed[name] = size_and_time
    kept = {}
    failed = False
    for path in paths:
        now = mark(path)
        if passed.get(str(path)) == now:
            kept[str(path)] = now
            continue
        text = path.read_text(encoding="utf-8")
        found = problems(path, text)
        for line, message in found:
            print(f"{path}:{line}: error: {message} (scripts/wrap-test-sources.py puts a test source right; "
                  f"{DOCS})", file=sys.stderr)
            failed = True
        if not found:
            kept[str(path)] = now
    if record:
        written = record.with_name(record.name + ".new")
        written.write_text("\n".join([checker] + [f"{m} {name}" for name, m in kept.items()]) + "\n",
                           encoding="utf-8")
        written.replace(record)
        if not failed:
            stamp.touch()
    return 1 if failed else 0


def unwrap(lines):
    return [line for line in lines if line.strip() not in (OPEN, CLOSE)]


def wrap_text(path, text):
    """The wrapped text, or raises ValueError with the reason it cannot be wrapped."""
    source = Source(path, text)
    if not source.is_test:
        return text
    lines = unwrap(source.lines)
    # moc output after the code moves inside, to the end of the per-file namespace.
    last_code = max((i for i, line in enumerate(Source(path, "\n".join(lines)).code)
                     if line.strip() and not line.lstrip().startswith("#")), default=-1)
    mocs = [line for line in lines[last_code + 1:] if MOC_INCLUDE.match(line)]
    if mocs:
        lines = lines[:last_code + 1] + [line for line in lines[last_code + 1:] if not MOC_INCLUDE.match(line)]
        while lines and lines[-1].strip() == "":
            lines.pop()
    source = Source(path, "\n".join(lines) + ("\n" if source.trailing_newline else ""))
    start = source.body_start()
    if start is None:
        return text
    for i in range(start, len(lines)):
        if HEADER_INCLUDE.match(lines[i]):
            raise ValueError(f"line {i + 1}: an #include after the first code (move it up to the others)")
    end = source.epilogue_start()
    close = source.matching_close(start) if source.code[start].strip() == "namespace {" else None
    whole = close is not None and not any(source.is_code(i) for i in range(close + 1, end))
    tail = ([""] + mocs) if mocs else []
    if whole:
        # The body is one anonymous namespace: the per-file namespace goes just inside it.
        inner = lines[start + 1:close]
        if mocs:
            while inner and inner[-1].strip() == "":
                inner.pop()
            inner += tail + [""]
        out = lines[:start + 1] + [OPEN] + inner + [CLOSE] + lines[close:]
    else:
        if close is not None and source.code[close].strip() == "}":
            # A leading anonymous namespace ends before the tests: the wrap's takes its place.
            if close + 1 < len(lines) and lines[close - 1].strip() == "" and lines[close + 1].strip() == "":
                del lines[close + 1]
            del lines[close]
            del lines[start]
            source = Source(path, "\n".join(lines) + ("\n" if source.trailing_newline else ""))
            start = source.body_start()
            end = source.epilogue_start()
        # Start of the wrap: after the last preprocessor line before the code.
        head = start
        while head > 0 and not source.preprocessor[head - 1]:
            head -= 1
        prologue = lines[:head]
        while prologue and prologue[-1].strip() == "":
            prologue.pop()
        body = lines[head:end]
        while body and body[0].strip() == "":
            body.pop(0)
        while body and body[-1].strip() == "":
            body.pop()
        epilogue = lines[end:]
        out = prologue + ([""] if prologue else []) + ["namespace {", OPEN, ""] + body + tail + \
            ["", CLOSE, "}  // namespace"] + ([""] + epilogue if epilogue else [])
    return "\n".join(out) + ("\n" if source.trailing_newline else "")


def test_sources(arguments):
    """The sources named or below the folders named (default: tests/). A source without tests is
    left as it is: its file-local names are put right by hand."""
    for root in [pathlib.Path(a) for a in arguments] or [ROOT / "tests"]:
        yield from sorted(root.rglob("*.cpp")) if root.is_dir() else [root]


def main(argv):
    if argv[:1] == ["--check"]:
        paths, stamp, arguments = [], None, iter(argv[1:])
        for argument in arguments:
            if argument == "--stamp":
                stamp = pathlib.Path(next(arguments))
            elif argument == "--list":
                paths += [pathlib.Path(line) for line in
                          pathlib.Path(next(arguments)).read_text(encoding="utf-8").splitlines() if line]
            else:
                paths.append(pathlib.Path(argument))
        return check(paths, stamp)
    refused = 0
    for path in test_sources(argv):
        text = path.read_text(encoding="utf-8")
        try:
            wrapped = wrap_text(path, text)
        except ValueError as error:
            print(f"{path}: not wrapped: {error}", file=sys.stderr)
            refused += 1
            continue
        if wrapped != text:
            path.write_text(wrapped, encoding="utf-8")
            print(f"wrapped {path}")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
