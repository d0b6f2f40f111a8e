#!/usr/bin/python3
"""Prints, as Markdown, the size of an executable, its icon images and the
DLLs it imports, and whether it is one file that needs only DLLs every
Windows has. Usage: exe_report.py EXE"""
import os
import sys

import pefile

# The DLLs of Windows itself that a Win32 program of this kind may import.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "uxtheme.dll",
}
GOAL_BYTES = 128 * 1024
AIM_BYTES = 100 * 1024


def icon_images(pe):
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return 0
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == pefile.RESOURCE_TYPE["RT_ICON"]:
            return len(kind.directory.entries)
    return 0


def main(path):
    pe = pefile.PE(path)
    size = os.path.getsize(path)
    dlls = sorted(entry.dll.decode() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    others = [dll for dll in dlls if dll.lower() not in SYSTEM_DLLS and not dll.lower().startswith("api-ms-win-")]
    verdict = lambda limit: "met" if size <= limit else "**missed**"
    print(f"- Size: {size:,} bytes ({size / 1024:.1f} KiB), {icon_images(pe)} icon images included; "
          f"goal ≤ {GOAL_BYTES // 1024} KiB: {verdict(GOAL_BYTES)}; aim ≤ {AIM_BYTES // 1024} KiB: "
          f"{verdict(AIM_BYTES)}.")
    print(f"- Imports: {', '.join(dlls)}.")
    print(f"- One file needing only system DLLs: {'yes' if not others else '**no**, also ' + ', '.join(others)}.")


if __name__ == "__main__":
    main(sys.argv[1])
