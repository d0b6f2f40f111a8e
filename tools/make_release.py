#!/usr/bin/python3
"""Packs Brimwell's release: Brimwell-<version>-win32.zip holding
Brimwell.exe, README.md and SHA256SUMS (the SHA-256 of the other two, as
`sha256sum -c` reads it), and beside the zip its own SHA-256 in
Brimwell-<version>-win32.zip.sha256.

The zip is the same byte for byte from one build of a commit to the next:
its entries come in a fixed order with fixed attributes, and every entry is
dated SOURCE_DATE_EPOCH, taken from the environment or else from the time of
the source tree's last commit. The README's title carries the version.

Usage: make_release.py EXE README VERSION SOURCE_DIR OUTPUT_DIR
"""

import hashlib
import os
import subprocess
import sys
import time
import zipfile
from pathlib import Path

ZIP_EPOCH = 315532800  # 1980-01-01, the earliest date a zip entry can hold


def source_date_epoch(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", str(source_dir), "log", "-1", "--format=%ct"],
                             check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        sys.exit("make_release: no git history here; set SOURCE_DATE_EPOCH to the release's time")
    return int(out.strip())


def zip_time(epoch):
    """The entry date of a time: UTC, in the zip's two-second steps."""
    epoch = max(epoch, ZIP_EPOCH)
    return time.gmtime(epoch - epoch % 2)[:6]


def entry(name, epoch, executable=False):
    info = zipfile.ZipInfo(name, zip_time(epoch))
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so that the mode below is read
    info.external_attr = (0o100755 if executable else 0o100644) << 16
    return info


def main(exe, readme, version, source_dir, output_dir):
    epoch = source_date_epoch(source_dir)
    program = Path(exe).read_bytes()
    text = Path(readme).read_text(encoding="utf-8")
    title, _, rest = text.partition("\n")
    readme_bytes = f"{title} {version}\n{rest}".encode("utf-8")
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n"
                   for name, data in (("Brimwell.exe", program), ("README.md", readme_bytes)))

    archive = Path(output_dir) / f"Brimwell-{version}-win32.zip"
    with zipfile.ZipFile(archive, "w") as zip_file:
        zip_file.writestr(entry("Brimwell.exe", epoch, executable=True), program, compresslevel=9)
        zip_file.writestr(entry("README.md", epoch), readme_bytes, compresslevel=9)
        zip_file.writestr(entry("SHA256SUMS", epoch), sums.encode("ascii"), compresslevel=9)
    digest = hashlib.sha256(archive.read_bytes()).hexdigest()
    Path(f"{archive}.sha256").write_text(f"{digest}  {archive.name}\n", encoding="ascii")
    print(f"{archive.name}  sha256 {digest}")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
