#!/usr/bin/env bash
# The data-backup benchmark: one generated data folder of about 500 MB (mod zips of incompressible
# content and text configs, no saves), and side by side, each in a process of its own under
# /usr/bin/time:
#   1. zip -1 -r -q -n .nonesuch of the folder (every entry deflated, as our format asks);
#   2. create_data_backup through the devtool;
#   3. unzip -q of our archive into an empty folder;
#   4. restore_data_backup through the devtool into an empty folder.
# Goals: 2 at least 5x faster in wall time than 1 with a peak memory under 64 MiB; 4 no slower
# than 3. Usage: bench/data_backup.sh [path of tovrin-devtool] [size in MB]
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
mkdir -p "$data/Mods" "$data/ModConfig" "$work/home" "$work/backups" "$work/restored" "$work/unzipped"

# 5 MB mods of random bytes until the size is reached, and 200 text configs.
count=$((size_mb / 5))
for i in $(seq 1 "$count"); do
  head -c 5000000 /dev/urandom >"$data/Mods/mod-$i.zip"
done
python3 - "$data/ModConfig" <<'PY'
import json, sys
for i in range(200):
    with open(f"{sys.argv[1]}/config-{i}.json", "w") as out:
        json.dump({"setting": i, "values": [f"value {n}" for n in range(400)]}, out, indent=2)
PY
echo '{"stringListSettings":{"disabledMods":[]}}' >"$data/clientsettings.json"
echo "data folder: $(du -sm "$data" | cut -f1) MB in $(find "$data" -type f | wc -l) files"

settings() {  # data folder, backups folder
  mkdir -p "$work/home/.local/share/tovrin"
  python3 - "$1" "$2" >"$work/home/.local/share/tovrin/tovrin3-settings.json" <<'PY'
import json, sys
print(json.dumps({"dataDirectory": sys.argv[1], "dataBackupLocation": sys.argv[2]}))
PY
}

timed() {  # label, command...
  local label=$1
  shift
  /usr/bin/time -f "$label: %e s wall, %U s user, %S s system, %M KiB peak" "$@" >"$work/out" 2>"$work/err" ||
    { cat "$work/out" "$work/err" >&2; exit 1; }
  tail -n 1 "$work/err"
}

# The devtool in the generated home, with nothing else of this shell's environment.
devtool_call=(env -i HOME="$work/home" PATH="$PATH" "$devtool" call)

(cd "$work" && timed "zip -1" zip -1 -r -q -n .nonesuch "$work/zip-1.zip" data)
settings "$data" "$work/backups"
timed "create_data_backup" "${devtool_call[@]}" create_data_backup '{}'
backup=$(tail -n 1 "$work/out")
id=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["id"])' "$backup")
echo "sizes: zip -1 $(du -m "$work/zip-1.zip" | cut -f1) MB, ours $(du -m "$work/backups/$id" | cut -f1) MB"

timed "unzip" unzip -q "$work/backups/$id" -d "$work/unzipped"
settings "$work/restored" "$work/backups"
timed "restore_data_backup" "${devtool_call[@]}" restore_data_backup "{\"id\":\"$id\",\"safety\":false}"
diff -r "$data" "$work/restored" && echo "restored folder equals the data folder"
