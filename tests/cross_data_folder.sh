#!/usr/bin/env bash
# A cross build against the host's: the same seeded play gives the same output, and a data folder
# written on the host reads the same on the target (and the other way round): the stored
# preferences (--dump-prefs) and the ledger check agree. CTest runs it in a cross build
# (scripts/test-arm) with the two builds' programs in the environment.
set -euo pipefail
emu="${HEXMERGE_EMULATOR:-}"
host() { "$HEXMERGE_HOST_BINARY" "$@"; }
target() { $emu "$HEXMERGE_BINARY" "$@"; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

play=(--headless --bot --seed 11 --frames 30000 --network on --now "2026/03/01 12:00:00" --dump-prefs)
host "${play[@]}" --data-dir "$work/host" >"$work/host.out" 2>&1
target "${play[@]}" --data-dir "$work/target" >"$work/target.out" 2>&1
grep -q '"TotelLevel"' "$work/host.out" || { echo "the host's play stored no stage"; cat "$work/host.out"; exit 1; }
diff "$work/host.out" "$work/target.out" >"$work/play.diff" ||
    { echo "the same seeded play differs between host and target:"; head -40 "$work/play.diff"; exit 1; }

# Each folder is read by both builds, a copy each, starting a day later and playing one frame.
bad=0
read_folder() { # who folder copy
    cp -r "$2" "$3"
    $1 --headless --frames 1 --network off --now "2026/03/02 12:00:00" --dump-prefs --data-dir "$3" 2>/dev/null |
        sed -n '/^{/,$p'
}
for written in host target; do
    read_folder host "$work/$written" "$work/$written-on-host" >"$work/$written-on-host.json"
    read_folder target "$work/$written" "$work/$written-on-target" >"$work/$written-on-target.json"
    grep -q '"goldnumber"' "$work/$written-on-host.json" || { echo "the $written's folder read no balance"; bad=1; }
    if ! diff "$work/$written-on-host.json" "$work/$written-on-target.json"; then
        echo "the $written's folder reads differently on the host (<) and the target (>)"
        bad=1
    fi
    on_host="$("$HEXMERGE_HOST_LEDGER_CHECK" "$work/$written-on-host" 1 || true)"
    on_target="$($emu "$HEXMERGE_LEDGER_CHECK" "$work/$written-on-target" 1 || true)"
    if [ "$on_host" != "$on_target" ]; then
        echo "the $written's ledger checks differently: host \"$on_host\", target \"$on_target\""
        bad=1
    fi
done
[ "$bad" = 0 ] && echo "cross data folder: the same play, and both folders read the same on host and target"
[ "$bad" = 0 ]
