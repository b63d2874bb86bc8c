#!/usr/bin/env python3
"""Runs scripts/check-package-depends.py on small package trees.

Each tree holds a copy of a system binary that links the C library only;
the Depends line given with it either covers that or does not. On a
merged-/usr system (Debian 12) the library's path as the loader cache gives
it (/lib/...) resolves under /usr/lib, while dpkg registered it under /lib:
it must still be found as libc6's.

    check_package_depends_test.py
Exit 0 when every case passes, 1 on a fault, 77 where the Debian tools the
check uses are missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-package-depends.py")
# Links libc.so.6 and nothing else (coreutils).
BINARY = "/usr/bin/true"
# A file of the dpkg package, to be opened at run time.
RUNTIME_FILE = "/usr/bin/dpkg-query"


def check(root, depends, *runtime_files):
    return subprocess.run([sys.executable, SCRIPT, root, depends, *runtime_files], capture_output=True, text=True)


class CheckPackageDependsTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="package-depends-")
        self.root = os.path.join(self.scratch, "root")
        bin_dir = os.path.join(self.root, "usr", "bin")
        os.makedirs(bin_dir)
        shutil.copy(BINARY, os.path.join(bin_dir, "norvelanta"))

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def test_a_binary_and_a_runtime_file_against_depends_lines(self):
        cases = [
            # (what, Depends, runtime files, passes, said on failure)
            ("the C library listed, with a version", "libc6 (>= 2.34)", [], True, None),
            ("among alternatives and others", "libfoo1 | libc6, libqt6core6 (>= 6.4)", [], True, None),
            ("the C library missing", "libstdc++6 (>= 12), libgcc-s1", [], False, "libc.so.6"),
            ("nothing listed", "", [], False, "libc.so.6"),
            ("a runtime file's package listed", "libc6, dpkg", [RUNTIME_FILE], True, None),
            ("a runtime file's package missing", "libc6", [RUNTIME_FILE], False, RUNTIME_FILE),
            ("a runtime file no package holds", "libc6", [os.path.join(self.scratch, "absent.so")], False,
             "no installed package provides"),
        ]
        for what, depends, runtime_files, passes, said in cases:
            with self.subTest(what):
                result = check(self.root, depends, *runtime_files)
                if passes:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn("0 not covered by Depends", result.stdout)
                else:
                    self.assertNotEqual(result.returncode, 0, result.stdout)
                    self.assertIn(said, result.stderr)

    def test_a_package_without_a_binary_fails(self):
        empty = os.path.join(self.scratch, "empty")
        os.makedirs(os.path.join(empty, "usr", "share", "doc"))
        result = check(empty, "libc6")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("holds no binary", result.stderr)


if __name__ == "__main__":
    if not all(shutil.which(tool) for tool in ("dpkg-query", "objdump", "ldconfig")) or not os.path.exists(BINARY):
        print("the Debian tools the check uses are missing", file=sys.stderr)
        sys.exit(77)
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
