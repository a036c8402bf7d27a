#!/usr/bin/env bash
# The shipped program takes its endpoints only from its packaged endpoints.conf: the same
# start, with endpoints in the data folder's settings.conf and on the command line that point
# at a loopback recorder, reaches the recorder from the test build and not from the shipped one,
# whose log says why. Each run's endpoints carry a path of their own, so the recorder tells the
# two runs' requests apart.
set -euo pipefail
: "${HEXMERGE_BINARY:?names the test build program}" "${HEXMERGE_SHIPPED:?names the shipped program}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
recorder=""
cleanup() {
    [ -z "$recorder" ] || kill "$recorder" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

touch "$work/requests"
python3 "$here/request_recorder.py" "$work/port" "$work/requests" &
recorder=$!
for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    kill -0 "$recorder" 2>/dev/null || fail "the recorder did not start"
    sleep 0.1
done
[ -s "$work/port" ] || fail "the recorder did not say its port within 10 s"
base="http://127.0.0.1:$(cat "$work/port")"

# start PROGRAM NAME: the application configuration and the loopback switch from the data
# folder's settings.conf, the server time and the feedback service from --set.
start() {
    local data="$work/$2"
    mkdir -p "$data"
    printf 'endpoint.appConfig = %s\nendpoint.loopbackHttp = on\n' "$base/$2" > "$data/settings.conf"
    ${HEXMERGE_EMULATOR:-} "$1" --headless --frames 120 --network on --data-dir "$data" \
        --set "endpoint.serverTime=$base/$2" --set "endpoint.feedback=$base/$2" > "$work/$2.out" 2>&1 ||
        { cat "$work/$2.out" >&2; fail "$2 exited with $?"; }
}

start "$HEXMERGE_SHIPPED" shipped
start "$HEXMERGE_BINARY" test
sleep 0.5 # a request still on its way lands in the file

echo "requests:"; sed 's/^/  /' "$work/requests"
grep -q ' /test/gettime.php$' "$work/requests" || fail "the test build did not ask the server time it was given (--set)"
grep -q ' /test/zelts/findLast.json$' "$work/requests" ||
    fail "the test build did not check the application configuration it was given (settings.conf)"
if grep -q " /shipped/" "$work/requests"; then fail "the shipped build reached an endpoint the player named"; fi

log="$work/shipped/hexmerge.log"
for line in "endpoint.appConfig from $work/shipped/settings.conf is ignored" \
    "endpoint.loopbackHttp from $work/shipped/settings.conf is ignored" \
    "endpoint.serverTime from --set is ignored" "endpoint.feedback from --set is ignored"; do
    grep -qF "$line" "$log" || fail "the shipped build's log does not say \"$line\""
done
if grep -q "is ignored: a shipped build" "$work/test/hexmerge.log"; then fail "the test build ignored an endpoint"; fi
echo "the shipped build ignored the player's endpoints; the test build reached them"
