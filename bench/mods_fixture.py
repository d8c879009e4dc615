#!/usr/bin/env python3
"""Writes a home folder whose game data folder holds COUNT zip mods laid out as real mods are:
23 deflated entries each (a manifest, an 8 KiB icon, a 150 KiB asset, 20 small JSON files), the
same layout as BM_ListModsRealistic. Usage: mods_fixture.py HOME COUNT. The data folder is
HOME/.config/VintagestoryData, where detection looks on Linux; its Mods folder is printed."""
import json
import os
import random
import sys
import zipfile


def manifest(i):
    dependencies = {"game": "1.21.0"}
    if i > 0:
        dependencies[f"mod{i - 1}"] = "1.0"
    return json.dumps({"modid": f"mod{i}", "name": f"Mod {i}", "version": f"1.0.{i}",
                       "authors": ["Someone"], "dependencies": dependencies})


def write_mod(path, i):
    rng = random.Random(i)
    folder = f"assets/mod{i}/"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("modinfo.json", manifest(i))
        archive.writestr("modicon.png", rng.randbytes(8 * 1024))
        archive.writestr(folder + "textures/block/big.png", rng.randbytes(150 * 1024))
        for j in range(20):
            archive.writestr(f"{folder}itemtypes/item{j}.json", json.dumps(
                {"code": f"item{j}", "maxstacksize": 64,
                 "attributes": {"handbook": {"groupBy": ["item-*"]}}}))


def main():
    home, count = sys.argv[1], int(sys.argv[2])
    data = os.path.join(home, ".config", "VintagestoryData")
    mods = os.path.join(data, "Mods")
    os.makedirs(mods, exist_ok=True)
    os.makedirs(os.path.join(home, ".local", "share"), exist_ok=True)
    with open(os.path.join(data, "clientsettings.json"), "w") as settings:
        settings.write('{"stringListSettings": {"disabledMods": ["mod7@1.0.7"], "modPaths": []}}')
    for i in range(count):
        write_mod(os.path.join(mods, f"mod{i}.zip"), i)
    print(mods)


if __name__ == "__main__":
    main()
