#!/usr/bin/env bash
# The game against a running hexdesk (SQLite, or PostgreSQL with "postgres"): the test build
# redeems a $200 tier and a gift card; the desk has each once, with its evidence; approve then
# paid, and the cash catalogue shows Succeed; refuse, and the game refunds once. Until the desk
# pays, days alone stop at Pending. Forged records are held, a sound one is received.
set -euo pipefail
: "${HEXMERGE_BINARY:?names the test build of the game}" "${DESK_CLIENT:?names desk_client}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/desk_servers.sh"
store_args=()
if [ "${1:-sqlite}" = postgres ]; then
    start_postgres
    store_args=(--postgres "$pg_url")
fi
desk="$desk_work/desk"
start_desk "$desk" 0 "${store_args[@]}"
want=SQLite
[ "${1:-sqlite}" = sqlite ] || want=PostgreSQL
[[ "$desk_line" == *"($want)"* ]] || fail "the desk does not run on $want: $desk_line"
deskkey="$("$HEXDESK" pubkey --data "$desk")"
hexdesk() { "$HEXDESK" "$1" --data "$desk" "${store_args[@]}" "${@:2}"; }

# What the game reads: the application configuration, the reward document it names, the time.
curl -sf "$desk_base/zelts/findLast.json" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["config_url"]' ||
    fail "findLast.json is not the application configuration"
curl -sf "$desk_base/config/reward.xml" | grep '<config version="3">' > /dev/null || fail "the reward document is not served"
curl -sf "$desk_base/gettime.php" | grep -E '^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' > /dev/null ||
    fail "gettime.php is not a date-time text"
head -c 200000 /dev/zero | tr '\0' x > "$desk_work/big"
[ "$(curl -s -o /dev/null -w '%{http_code}' -X POST --data-binary "@$desk_work/big" "$desk_base/api/feedback" || true)" = 413 ] ||
    fail "a body over the cap is not refused with 413"

game_redeems_cash_and_card

hexdesk list > "$desk_work/list"
cat "$desk_work/list"
[ "$(wc -l < "$desk_work/list")" = 2 ] || fail "the desk does not have the two requests once each"
cash="$(python3 -c 'import json,sys; print(next(json.loads(l)["id"] for l in open(sys.argv[1]) if json.loads(l)["kind"]=="cash"))' "$desk_work/list")"
card="$(python3 -c 'import json,sys; print(next(json.loads(l)["id"] for l in open(sys.argv[1]) if json.loads(l)["kind"]=="giftCard"))' "$desk_work/list")"
grep -q "\"id\":\"$cash\",\"kind\":\"cash\",\"amount\":200.0,\"state\":\"received\",\"reason\":\"\"" "$desk_work/list" ||
    fail "the cash request is not received as \$200"
grep -q "\"id\":\"$card\",\"kind\":\"giftCard\",\"channel\":\"Amazon\",\"state\":\"received\"" "$desk_work/list" ||
    fail "the gift card is not received"
hexdesk show "$cash" | python3 -c '
import json, sys
r = json.load(sys.stdin)
e = r["record"]["evidence"]
assert e["credits"]["cash"]["Daily"] == 200, e
assert r["email"] == "player.one@example.com" and r["history"][0]["state"] == "received", r
' || fail "the desk does not keep the cash request with its evidence"

# Day 9, the desk has not paid: Pending, not Succeed.
# The desk is asked a second after the start; its answer takes frames (headless ones step 1/60 s
# of game time however fast they run), and the catalogue shows it when it comes.
play "2024/03/10 10:00:00" "at 0.9 press close\nat 1.2 press showExchangeNew1\nat 90 quit\n"
kept="$(pref "k_exc_outbox.$cash")"
[ "${kept%%$'\n'*}" = "v1 0 0 3" ] || fail "the game does not keep the desk's answer (received, not paid): ${kept%%$'\n'*}"
grep -q "ExchangeItemNew index:0 .* status:2 " "$desk_work/game.out" || fail "an unpaid request on day 9 does not show Pending"
if grep -q "ExchangeItemNew index:0 .* status:3 " "$desk_work/game.out"; then fail "an unpaid request showed Succeed"; fi
[ "$(pref k_exe_nw_recrd_tims_0)" = 2 ] || fail "the stored status of an unpaid request went past Pending"

hexdesk paid "$cash" 2>/dev/null && fail "paid took a request nobody approved"
hexdesk approve "$cash" --by alice > /dev/null || fail "approve failed"
hexdesk paid "$cash" --by bob > /dev/null || fail "paid failed"
hexdesk refuse "$card" --by alice 2>/dev/null && fail "refuse took no note"
hexdesk refuse "$card" --by alice --note "not this time" > /dev/null || fail "refuse failed"
hexdesk show "$cash" | python3 -c '
import json, sys
h = [(e["state"], e["who"]) for e in json.load(sys.stdin)["history"]]
assert h == [("received", "desk"), ("approved", "alice"), ("paid", "bob")], h
' || fail "the history does not say who did what"

play "2024/03/10 10:00:00" "at 0.9 press close\nat 1.2 press showExchangeNew1\nat 90 quit\n"
grep -q "ExchangeItemNew index:0 .* status:3 " "$desk_work/game.out" || fail "the paid request does not show Succeed"
[ "$(pref k_exe_nw_recrd_tims_0)" = 3 ] || fail "the paid request is not stored as Succeed"
[ "$(pref totCore)" = 295500 ] || fail "the refused gift card was not refunded ($(pref totCore))"
play "2024/03/10 11:00:00" "at 90 quit\n"
[ "$(pref totCore)" = 295500 ] || fail "the refusal was refunded twice ($(pref totCore))"
[ "$(grep -c '|Exchange|295500' "$game/SaveFiles/ppcRecord.txt")" = 1 ] || fail "not one refund line in the ledger"

# Forged records are held with their reason; a sound one is received, and read back signed.
"$DESK_CLIENT" forge "$desk_base" "$deskkey" > "$desk_work/forged"
cat "$desk_work/forged"
python3 - "$desk_work/forged" "$desk_work/list2" <<'PY' || fail "forged and sound records are not told apart"
import json, sys
lines = {j["case"]: j for j in map(json.loads, open(sys.argv[1]))}
for case in ("badSignature", "alteredAmount", "evidenceCannotCover", "unsigned", "malformedMembers"):
    assert lines[case]["status"] == 202 and lines[case]["state"] == "held", (case, lines[case])
assert lines["wellFormed"]["status"] == 200 and lines["wellFormed"]["state"] == "received", lines["wellFormed"]
assert lines["wellFormed"]["deskSigned"], "the answer is not signed by the desk"
assert lines["repeatSameBody"]["status"] == 200 and lines["repeatSameBody"]["state"] == "received"
assert lines["readByItsInstall"]["status"] == 200 and lines["readByItsInstall"]["deskSigned"]
assert lines["readByAnotherInstall"]["status"] == 404, lines["readByAnotherInstall"]
assert lines["repeatOtherBody"]["status"] == 202, lines["repeatOtherBody"]
PY
hexdesk list --state held > "$desk_work/held"
reason() { python3 -c '
import json, sys
ids = {j["case"]: j["id"] for j in map(json.loads, open(sys.argv[1]))}
rows = {j["id"]: j["reason"] for j in map(json.loads, open(sys.argv[2]))}
print(rows.get(ids[sys.argv[3]], "not held"))' "$desk_work/forged" "$desk_work/held" "$1"; }
reason badSignature | grep "bad signature" > /dev/null || fail "a bad signature is not the reason: $(reason badSignature)"
reason alteredAmount | grep "bad signature" > /dev/null || fail "an altered amount is not held for its signature"
reason evidenceCannotCover | grep "the evidence cannot cover it" > /dev/null || fail "uncovered: $(reason evidenceCannotCover)"
reason unsigned | grep "^unsigned" > /dev/null || fail "unsigned: $(reason unsigned)"
reason malformedMembers | grep "the evidence cannot cover it.*does not say whether the debug panel" > /dev/null ||
    fail "malformed members: $(reason malformedMembers)"
reason wellFormed | grep "posted again with a different body" > /dev/null || fail "a reused id: $(reason wellFormed)"
[ "$(hexdesk list | wc -l)" = 8 ] || fail "the desk does not hold each forged request once"
# Behind a proxy: the address it saw (the last of X-Forwarded-For) used by two installs holds the
# second; what a client wrote before it does not count. A payout address of another install holds.
start_desk "$desk_work/proxy" 0 --behind-proxy "${store_args[@]}"
"$DESK_CLIENT" addresses "$desk_base" > "$desk_work/addresses"
cat "$desk_work/addresses"
python3 - "$desk_work/addresses" <<'PY' || fail "shared network and payout addresses are not told apart"
import json, sys
states = {j["case"]: (j["status"], j["state"]) for j in map(json.loads, open(sys.argv[1]))}
assert states["first"] == (200, "received"), states
assert states["sameAddressOtherInstall"] == (202, "held"), states
assert states["clientWrittenAddress"] == (200, "received"), states
assert states["sameEmailOtherInstall"] == (202, "held"), states
PY
"$HEXDESK" list --data "$desk_work/proxy" "${store_args[@]}" --state held > "$desk_work/proxy-held"
grep "network address already used by another install" "$desk_work/proxy-held" > /dev/null || fail "no network-address reason"
grep "payout address already used by another install" "$desk_work/proxy-held" > /dev/null || fail "no payout-address reason"

# The same over HTTPS, with a certificate file.
if [ "${1:-sqlite}" = sqlite ]; then
    make_cert "$desk_work"
    start_desk "$desk_work/tls" 0 --cert "$desk_work/cert.pem" --key "$desk_work/key.pem"
    [[ "$desk_base" == https://* ]] || fail "the desk with a certificate does not say https: $desk_line"
    "$DESK_CLIENT" forge "$desk_base" "$("$HEXDESK" pubkey --data "$desk_work/tls")" > "$desk_work/forged-tls"
    grep -q '"case":"wellFormed","status":200,"state":"received","deskSigned":true' "$desk_work/forged-tls" ||
        fail "a sound record over HTTPS is not received: $(cat "$desk_work/forged-tls")"
    curl -s --max-time 5 "http://${desk_base#https://}/gettime.php" > /dev/null 2>&1 && fail "the HTTPS desk answers plain HTTP"
fi
echo "PASS: the game and the desk agree on ${1:-sqlite}"
