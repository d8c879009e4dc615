#!/usr/bin/env bash
# The data-backup benchmark, side by side in one run, each step in a process of its own under
# /usr/bin/time, on a generated data folder of a player's shape (about 500 MB: 300 MB of worlds
# that compress, five save files and one save folder; 180 MB of mod zips of incompressible bytes;
# configs and logs):
#   1. zip -1 -r -q -n .nonesuch of the folder (every entry deflated, as our format asks);
#   2. a first create_data_backup through the devtool (empty saves store);
#   3. a second create_data_backup of the unchanged folder (the store holds every world);
#   4. unzip -q of the zip of step 1 into an empty folder;
#   5. restore_data_backup through the devtool into an empty folder (checked with diff -r).
# Then a folder of 50,000 small files: zip -1 of it, a first backup, a later one after 5 % of the
# files changed with one backup kept and again with ten kept, unzip -q and a restore.
# Goals: 2 at least 5x and 3 at least 10x faster in wall time than 1, 5 at least 2x faster than 4;
# at 50,000 files the later backups at least 5x faster than zip -1 whether 1 or 10 are kept, the
# restore at least as fast as unzip -q; peak memory under 64 MiB in every backup and restore.
# The machine's load is printed beside each step and with the ratios.
# Usage: bench/data_backup.sh [path of tovrin-devtool] [size in MB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
devtool=${1:-"$root/build/tovrin-devtool"}
size_mb=${2:-500}
[ -x "$devtool" ] || { echo "build it first: make build (or cmake --build --preset release)" >&2; exit 2; }
for tool in zip unzip python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.txt)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$work/home" "$work/backups" "$work/restored" "$work/unzipped"

# Shares of the size: 60 % worlds, 36 % mods, the rest configs and logs.
python3 - "$data" "$size_mb" <<'PY'
import json, os, random, sys
data, size_mb = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
words = [("".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))))
         for _ in range(4000)]
def compressible(size, seed):
    # Words with numbers, as a world's records are: deflate level 1 keeps about a third of it.
    r = random.Random(seed)
    chunks, total = [], 0
    while total < size:
        line = " ".join(r.choice(words) + str(r.randint(0, 99999)) for _ in range(12)) + "\n"
        chunks.append(line)
        total += len(line)
    return "".join(chunks).encode()[:size]
def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(content)
mb = 1000 * 1000
saves = size_mb * 60 // 100
block = compressible(4 * mb, 1)
for i in range(5):  # five save files of a sixth each, one save folder of the last sixth
    world = bytearray()
    while len(world) < saves * mb // 6:
        world += str(i).encode() + block
    write(f"{data}/Saves/world {i}.vcdbs", bytes(world[: saves * mb // 6]))
for n in range(50):
    write(f"{data}/Saves/folder world/region-{n}.bin", compressible(saves * mb // 6 // 50, 100 + n))
mods = size_mb * 36 // 100
for i in range(mods // 5):
    write(f"{data}/Mods/mod-{i}.zip", os.urandom(5 * mb))
for i in range(200):
    write(f"{data}/ModConfig/config-{i}.json",
          json.dumps({"setting": i, "values": [f"value {n}" for n in range(400)]}, indent=2).encode())
for i in range(20):
    write(f"{data}/Logs/client-{i}.log", compressible(size_mb * mb * 4 // 100 // 20, 500 + i))
write(f"{data}/clientsettings.json", b'{"stringListSettings":{"disabledMods":[]}}')
PY
echo "data folder: $(du -sm "$data" | cut -f1) MB in $(find "$data" -type f | wc -l) files"

settings() {  # data folder, backups folder
  mkdir -p "$work/home/.local/share/tovrin"
  python3 - "$1" "$2" >"$work/home/.local/share/tovrin/tovrin3-settings.json" <<'PY'
import json, sys
print(json.dumps({"dataDirectory": sys.argv[1], "dataBackupLocation": sys.argv[2],
                  "maxDataBackups": 0}))
PY
}

declare -A wall peak
timed() {  # key, label, command...
  local key=$1 label=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" ||
    { cat "$work/out" "$work/err" >&2; exit 1; }
  read -r wall[$key] peak[$key] <"$work/time"
  printf '%-28s %7.2f s wall %8d KiB peak   (load %s)\n' "$label" "${wall[$key]}" "${peak[$key]}" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
}
ratio() { python3 -c "import sys; print(f'{float(sys.argv[1]) / max(float(sys.argv[2]), 0.001):.1f}')" "$1" "$2"; }

# The devtool in the generated home, with nothing else of this shell's environment.
devtool_call=(env -i HOME="$work/home" PATH="$PATH" "$devtool" call)
backup_id() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])["id"])' "$(tail -n 1 "$work/out")"; }

cd "$work"
timed zip "zip -1" zip -1 -r -q -n .nonesuch "$work/zip-1.zip" data
cd - >/dev/null
settings "$data" "$work/backups"
sync
timed first "first backup" "${devtool_call[@]}" create_data_backup '{}'
timed later "later backup" "${devtool_call[@]}" create_data_backup '{}'
id=$(backup_id)
echo "sizes: zip -1 $(du -m "$work/zip-1.zip" | cut -f1) MB; ours $(du -m "$work/backups/$id" | cut -f1) MB" \
  "and a store of $(du -sm "$work/backups/.saves" | cut -f1) MB"

timed unzip "unzip -q of the zip -1" unzip -q "$work/zip-1.zip" -d "$work/unzipped"
settings "$work/restored" "$work/backups"
timed restore "restore" "${devtool_call[@]}" restore_data_backup "{\"id\":\"$id\",\"safety\":false}"
diff -r "$data" "$work/restored" >/dev/null && echo "restored folder equals the data folder"
rm -rf "$work/unzipped" "$work/restored" "$work/zip-1.zip" "$work/backups" "$data"

# 50,000 small files: zip -1 of the folder against a first backup, later backups after 5 % of the
# files changed with one and with ten backups kept, and unzip -q against the restore.
python3 - "$work/many" <<'PY'
import os, sys
for d in range(500):
    os.makedirs(f"{sys.argv[1]}/Mods/folder-{d}", exist_ok=True)
    for f in range(100):
        with open(f"{sys.argv[1]}/Mods/folder-{d}/file-{f}.json", "w") as out:
            out.write('{"value": %d}\n' % (d * 100 + f))
with open(f"{sys.argv[1]}/clientsettings.json", "w") as out:
    out.write("{}")
PY
change_five_percent() {  # every twentieth file gets new content
  python3 - "$work/many" "$1" <<'PY'
import sys
for n in range(0, 50000, 20):
    with open(f"{sys.argv[1]}/Mods/folder-{n // 100}/file-{n % 100}.json", "w") as out:
        out.write('{"value": %d, "round": %s}\n' % (n, sys.argv[2]))
PY
}
mkdir -p "$work/many-backups" "$work/many-restored" "$work/many-unzipped"
cd "$work"
timed zipmany "zip -1 of 50,000 files" zip -1 -r -q -n .nonesuch "$work/many.zip" many
cd - >/dev/null
settings "$work/many" "$work/many-backups"
timed many "first backup, none kept" "${devtool_call[@]}" create_data_backup '{}'
change_five_percent 1
timed many1 "later backup, 1 kept" "${devtool_call[@]}" create_data_backup '{}'
for round in 2 3 4 5 6 7 8 9 10; do
  change_five_percent "$round"
  "${devtool_call[@]}" create_data_backup '{}' >/dev/null 2>&1
done
change_five_percent 11
timed many10 "later backup, 10 kept" "${devtool_call[@]}" create_data_backup '{}'
many_id=$(backup_id)
timed unzipmany "unzip -q of 50,000 files" unzip -q "$work/many.zip" -d "$work/many-unzipped"
settings "$work/many-restored" "$work/many-backups"
timed restoremany "restore of 50,000 files" "${devtool_call[@]}" restore_data_backup \
  "{\"id\":\"$many_id\",\"safety\":false}"
diff -r "$work/many" "$work/many-restored" >/dev/null && echo "restored folder equals the data folder"

peak_mib=0
for key in "${!peak[@]}"; do
  case $key in zip*|unzip*) continue ;; esac
  [ "${peak[$key]}" -gt "$peak_mib" ] && peak_mib=${peak[$key]}
done

echo
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "first backup $(ratio "${wall[zip]}" "${wall[first]}")x faster than zip -1 (goal 5x)"
echo "later backup $(ratio "${wall[zip]}" "${wall[later]}")x faster than zip -1 (goal 10x)"
echo "restore $(ratio "${wall[unzip]}" "${wall[restore]}")x faster than unzip (goal 2x)"
echo "50,000 files: first backup $(ratio "${wall[zipmany]}" "${wall[many]}")x faster than zip -1"
echo "50,000 files: later backup, 1 kept, $(ratio "${wall[zipmany]}" "${wall[many1]}")x faster than zip -1 (goal 5x)"
echo "50,000 files: later backup, 10 kept, $(ratio "${wall[zipmany]}" "${wall[many10]}")x faster than zip -1 (goal 5x)"
echo "50,000 files: 10 kept over 1 kept $(ratio "${wall[many10]}" "${wall[many1]}")x the time (goal 1x)"
echo "50,000 files: restore $(ratio "${wall[unzipmany]}" "${wall[restoremany]}")x as fast as unzip -q (goal 1x)"
echo "peak memory of every backup and restore $((peak_mib / 1024)) MiB (goal under 64)"
