#!/bin/sh
# fetch_release of a 200 MiB release beside curl (the benchmark), then the whole install_mod of
# the same release through the devtool under /usr/bin/time -v, for reference.
#   bench/fetch_release.sh [build folder]
set -eu
build=${1:-build}
log=$(mktemp)
home=$(mktemp -d)
trap 'rm -rf "$log" "$home"; [ -n "${moddb:-}" ] && rm -rf "$(dirname "$moddb")"; [ -n "${fake:-}" ] && kill "$fake" 2>/dev/null || true' EXIT
TOVRIN_BENCH_KEEP=1 TOVRIN_BENCH_DEVTOOL="$build/tovrin-devtool" "$build/bench_fetch_release" \
    --benchmark_counters_tabular=true | tee "$log"
moddb=$(sed -n 's/^kept the fake Mod DB folder //p' "$log")
"$build/tovrin-devtool" fake-moddb --root "$moddb" > "$home/fake.log" &
fake=$!
base=
for _ in $(seq 100); do
    base=$(sed -n '1s/^listening on //p' "$home/fake.log")
    [ -n "$base" ] && break
    sleep 0.1
done
[ -n "$base" ] || { echo "the fake Mod DB did not start" >&2; exit 1; }
mkdir -p "$home/.config/VintagestoryData/Mods" "$home/.local/share/tovrin"
echo '{"modCacheLimitMb":0}' > "$home/.local/share/tovrin/tovrin3-settings.json"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share TOVRIN_MODDB_BASE=$base \
    /usr/bin/time -v -o "$home/time.txt" "$build/tovrin-devtool" call install_mod \
    '{"modId":"bigmod","version":null}' > "$home/call.txt" 2> "$home/call.log"
grep -E 'Elapsed|Maximum resident' "$home/time.txt"
echo "install_mod update-progress events: $(grep -c '"event":"update-progress"' "$home/call.txt")"
ls "$home/.config/VintagestoryData/Mods/bigmod-1.0.0.zip" > /dev/null
