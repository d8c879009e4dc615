#!/bin/sh
# fetch_release of a 200 MiB release beside curl (the benchmark), then the whole install_mod of
# the same release through the devtool beside `curl -o` of the same file from the same server:
# each install runs between two curls into the same home, under /usr/bin/time -v, once with the
# setting modCacheLimitMb 0 (nothing kept in the mod library) and once with the default (the
# download kept in the library). Prints the load, the times, the install's peak memory and
# update-progress events, and its time over the mean of its two curls.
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

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
load() { cut -d' ' -f1 /proc/loadavg; }
curl_seconds() {
    start=$(now)
    curl -s -o "$home/player/curl.zip" "$base/files/bigmod-1.0.0.zip"
    end=$(now)
    rm -f "$home/player/curl.zip"
    calc "$end - $start"
}

# One install_mod in a fresh home with the given settings text, between two curls.
install_beside_curl() {
    rm -rf "$home/player"
    mkdir -p "$home/player/.config/VintagestoryData/Mods" "$home/player/.local/share/tovrin"
    echo "$1" > "$home/player/.local/share/tovrin/tovrin3-settings.json"
    load_before=$(load)
    sync
    curl_before=$(curl_seconds)
    sync
    start=$(now)
    HOME=$home/player XDG_CONFIG_HOME=$home/player/.config XDG_DATA_HOME=$home/player/.local/share \
        TOVRIN_MODDB_BASE=$base /usr/bin/time -v -o "$home/time.txt" "$build/tovrin-devtool" \
        call install_mod '{"modId":"bigmod","version":null}' > "$home/call.txt" 2> "$home/call.log"
    end=$(now)
    sync
    curl_after=$(curl_seconds)
    ls "$home/player/.config/VintagestoryData/Mods/bigmod-1.0.0.zip" > /dev/null
    install=$(calc "$end - $start")
    curl=$(calc "($curl_before + $curl_after) / 2")
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$home/time.txt")
    events=$(grep -c '"event":"update-progress"' "$home/call.txt")
    printf 'install_mod with %s, load %s to %s: %.2f s, peak %d MiB, %d update-progress events; curl -o %.2f and %.2f s; install over curl %.2f\n' \
        "$1" "$load_before" "$(load)" "$install" "$((peak / 1024))" "$events" \
        "$curl_before" "$curl_after" "$(calc "$install / $curl")"
}

install_beside_curl '{"modCacheLimitMb":0}'
install_beside_curl '{}'
