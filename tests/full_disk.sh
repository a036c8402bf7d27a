#!/usr/bin/env bash
# A full disk while the bot plays: every file may grow to a limit (ulimit -f, SIGXFSZ ignored, as
# a full disk answers a write), and the ledger starts just below it, so that a line of the game
# meets the limit part of the way in. After the game has started once more without the limit,
# the ledger holds every change once and no piece of a line: the check of the kill test agrees
# with the store. A few rounds put the limit at other points of a line. Then a limit the
# store's journal meets: saves that keep failing stop play with a message, and what was saved
# before still checks.
set -uo pipefail
bin="$HEXMERGE_BINARY"
check="$HEXMERGE_LEDGER_CHECK"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

limit_kb=2000 # 2,048,000 bytes for every file of the game
zero="2027/01/01 00:00:00|GM|0" # a line that changes no sum
bad=0
for round in 1 2 3; do
    data="$work/round$round"
    mkdir -p "$data/SaveFiles"
    room=$((150 + round * 71)) # bytes left below the limit: a few lines of play
    awk -v bytes=$((limit_kb * 1024 - room)) -v line="$zero" \
        'BEGIN { n = int(bytes / (length(line) + 1)); for (i = 0; i < n; i++) print line }' \
        >"$data/SaveFiles/ppcRecord.txt"
    before=$(stat -c %s "$data/SaveFiles/ppcRecord.txt")
    (
        ulimit -f "$limit_kb"
        trap '' XFSZ
        exec "$bin" --headless --bot --seed "$round" --frames 30000 --network on --data-dir "$data"
    ) >"$work/play$round.out" 2>&1
    status=$?
    after=$(stat -c %s "$data/SaveFiles/ppcRecord.txt")
    if [ "$after" -le "$before" ]; then
        echo "round $round: the play wrote no ledger line (status $status)"; tail -5 "$work/play$round.out"; bad=1; continue
    fi
    if ! grep -q "appendLineData ERR" "$data/hexmerge.log"; then
        echo "round $round: the limit was never met ($before to $after bytes)"; bad=1; continue
    fi
    if [ "$(tail -c 1 "$data/SaveFiles/ppcRecord.txt" | od -An -c | tr -d ' ')" != '\n' ]; then
        echo "round $round: the full disk left a piece of a line at the ledger's end:"
        tail -c 60 "$data/SaveFiles/ppcRecord.txt"; echo; bad=1
    fi
    if ! out=$("$bin" --headless --frames 1 --network on --data-dir "$data" 2>&1); then
        echo "round $round: the game does not start again: $out"; bad=1; continue
    fi
    if ! out=$("$check" "$data"); then
        echo "round $round: $out"; bad=1; continue
    fi
    echo "round $round: $out"
done

data="$work/store"
"$bin" --headless --bot --seed 9 --frames 3000 --network on --data-dir "$data" >/dev/null 2>&1
(
    ulimit -f 64 # the store's journal has room for a few commits only
    trap '' XFSZ
    exec "$bin" --headless --bot --seed 9 --frames 100000 --network on --data-dir "$data"
) >"$work/store.out" 2>&1
status=$?
if [ "$status" != 1 ] || ! grep -q "hexmerge: the data folder .* cannot be written" "$work/store.out"; then
    echo "saves that kept failing did not stop play (status $status):"; tail -5 "$work/store.out"; bad=1
elif ! "$bin" --headless --frames 1 --network on --data-dir "$data" >/dev/null 2>&1 || ! out=$("$check" "$data"); then
    echo "after the stop: ${out:-the game does not start again}"; bad=1
else
    echo "saves refused: play stopped; $out"
fi
exit $bad
