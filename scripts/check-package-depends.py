#!/usr/bin/env python3
"""Checks a Debian package's Depends line against what its files need.

Every shared library an ELF file of the package links (its NEEDED entries),
and every file the app opens at run time by itself, must come from a package
the Depends line names (or from the package itself).

  check-package-depends.py UNPACKED_ROOT DEPENDS_LINE [RUNTIME_FILE...]
"""
import os
import re
import subprocess
import sys


def depends_names(line):
    names = set()
    for group in line.split(","):
        for alternative in group.split("|"):
            name = re.split(r"[\s(:]", alternative.strip(), maxsplit=1)[0]
            if name:
                names.add(name)
    return names


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except OSError:
        return False


def needed(path):
    out = subprocess.run(["objdump", "-p", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"^\s*NEEDED\s+(\S+)", out, re.M)


def system_library_paths():
    out = subprocess.run(["ldconfig", "-p"], check=True, capture_output=True, text=True).stdout
    paths = {}
    for match in re.finditer(r"^\s*(\S+) \(([^)]*)\) => (\S+)", out, re.M):
        name, flags, path = match.groups()
        if "x86-64" in flags or "x86_64" in flags or os.uname().machine not in ("x86_64",):
            paths.setdefault(name, path)
    return paths


def owner(path):
    result = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True, text=True)
    if result.returncode != 0:
        result = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return result.stdout.split(":", 1)[0].strip()


def main():
    root, depends_line, runtime_files = sys.argv[1], sys.argv[2], sys.argv[3:]
    listed = depends_names(depends_line)
    own = set()
    elves = []
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            own.add(name)
            if not os.path.islink(path) and is_elf(path):
                elves.append(path)
    libraries = system_library_paths()
    problems = []
    checked = 0
    for elf in elves:
        for library in needed(elf):
            if library in own:
                continue
            path = libraries.get(library)
            package = owner(path) if path else None
            checked += 1
            if package is None:
                problems.append(f"{os.path.relpath(elf, root)} links {library}, which no installed package provides")
            elif package not in listed:
                problems.append(f"{os.path.relpath(elf, root)} links {library} from {package}, not in Depends")
    for path in runtime_files:
        package = owner(path)
        checked += 1
        if package is None:
            problems.append(f"the app opens {path} at run time, which no installed package provides")
        elif package not in listed:
            problems.append(f"the app opens {path} (from {package}) at run time, but {package} is not in Depends")
    for problem in problems:
        print(f"check-package-depends: {problem}", file=sys.stderr)
    if not elves:
        print("check-package-depends: the package holds no binary", file=sys.stderr)
        return 1
    print(f"check-package-depends: {len(elves)} binaries, {checked} libraries and files, "
          f"{len(problems)} not covered by Depends")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
