#!/usr/bin/env python3
"""The plain loop that list_mods is measured against: every zip of a mods folder opened with
zipfile and its modinfo.json (at the top, else in a folder) parsed. Usage: zipfile_loop.py MODS"""
import json
import os
import sys
import zipfile


def manifest_entry(names):
    for name in names:
        if name.lower() == "modinfo.json":
            return name
    for name in names:
        if name.lower().rsplit("/", 1)[-1] == "modinfo.json":
            return name
    return None


def main():
    folder = sys.argv[1]
    listed = 0
    for file_name in sorted(os.listdir(folder)):
        if not file_name.lower().endswith(".zip"):
            continue
        with zipfile.ZipFile(os.path.join(folder, file_name)) as archive:
            entry = manifest_entry(archive.namelist())
            if entry is not None:
                json.loads(archive.read(entry).decode("utf-8", "replace"))
                listed += 1
    print(listed)


if __name__ == "__main__":
    main()
