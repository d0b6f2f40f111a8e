#!/usr/bin/python3
"""Builds the release twice, in two clean folders, from the same sources and
with the same toolchain, and checks that the two executables and the two
zips are the same byte for byte, and that the zip holds what it should.

Usage: check_reproducible.py SOURCE_DIR TOOLCHAIN_FILE VERSION WORK_DIR
"""

import hashlib
import os
import shutil
import subprocess
import sys
import time
import unittest
import zipfile
from pathlib import Path

source_dir = toolchain = version = work_dir = None
builds = []


def build(folder):
    """Configures and builds the release target in a new folder; returns the process."""
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    script = (f'cmake -S "{source_dir}" -B "{folder}" -DCMAKE_TOOLCHAIN_FILE="{toolchain}" '
              f'-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null && '
              f'cmake --build "{folder}" --target release -j 4')
    return subprocess.Popen(["sh", "-c", script], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)


def setUpModule():
    shutil.rmtree(work_dir, ignore_errors=True)
    folders = [work_dir / "first", work_dir / "second"]
    processes = [build(folder) for folder in folders]
    for folder, process in zip(folders, processes):
        output, _ = process.communicate()
        if process.returncode != 0:
            raise RuntimeError(f"building the release in {folder} failed:\n{output}")
        builds.append(folder)


def tearDownModule():
    shutil.rmtree(work_dir, ignore_errors=True)


class Release(unittest.TestCase):
    def zip_path(self, folder):
        return folder / f"Brimwell-{version}-win32.zip"

    def test_two_builds_are_the_same_byte_for_byte(self):
        first, second = builds
        for name in ("Brimwell.exe", self.zip_path(first).name):
            with self.subTest(name):
                a, b = (first / name).read_bytes(), (second / name).read_bytes()
                differ = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
                self.assertTrue(a == b, f"{name}: {len(a)} and {len(b)} bytes, first difference at {differ:#x}")

    def test_the_zip_holds_the_program_the_readme_and_their_sums(self):
        folder = builds[0]
        archive = self.zip_path(folder)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual(z.namelist(), ["Brimwell.exe", "README.md", "SHA256SUMS"])
            program, readme = z.read("Brimwell.exe"), z.read("README.md")
            self.assertEqual(program, (folder / "Brimwell.exe").read_bytes())
            self.assertTrue(readme.startswith(f"# Brimwell {version}\n".encode()))
            expected = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n"
                               for name, data in (("Brimwell.exe", program), ("README.md", readme)))
            self.assertEqual(z.read("SHA256SUMS").decode("ascii"), expected)

            commit_time = int(subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                                             check=True, capture_output=True, text=True).stdout)
            for info in z.infolist():  # zip times go in steps of two seconds
                self.assertEqual(info.date_time, time.gmtime(commit_time - commit_time % 2)[:6], info.filename)
        self.assertEqual((folder / f"{archive.name}.sha256").read_text(),
                         f"{hashlib.sha256(archive.read_bytes()).hexdigest()}  {archive.name}\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source_dir, toolchain, version = sys.argv[1:4]
    work_dir = Path(sys.argv[4])
    unittest.main(argv=sys.argv[:1], verbosity=2)
