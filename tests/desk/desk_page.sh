#!/usr/bin/env bash
# The operator's page in Chromium against a desk the test build of the game redeemed at: the
# browser (desk_page.py) logs in, approves and pays the cash request, refuses the gift card with
# a note, edits the reward document and tries hostile input; then the game shows the answers.
# DESK_PAGE_SHOTS names where the screenshots go (default: the test's scratch folder).
set -euo pipefail
: "${HEXMERGE_BINARY:?names the test build of the game}" "${DESK_CLIENT:?names desk_client}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/desk_servers.sh"
for tool in /usr/bin/chromium /usr/bin/chromedriver /usr/bin/python3; do
    [ -x "$tool" ] || fail "no $tool: install chromium and chromium-driver (scripts/deps.sh)"
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null || fail "no selenium for python3: install python3-selenium (scripts/deps.sh)"

desk="$desk_work/desk"
start_desk "$desk" 0
deskkey="$("$HEXDESK" pubkey --data "$desk")"
password="a long operator password"
echo "$password" | "$HEXDESK" operator --data "$desk" alice > /dev/null || fail "hexdesk operator did not make the account"
echo "short" | "$HEXDESK" operator --data "$desk" bob 2>/dev/null && fail "a short password made an account"

game_redeems_cash_and_card
id_of() {
    "$HEXDESK" list --data "$desk" | python3 -c '
import json, sys
print(next(j["id"] for j in map(json.loads, sys.stdin) if j["kind"] == sys.argv[1] and j["state"] == sys.argv[2]))' "$1" "$2"
}
cash="$(id_of cash received)"
card="$(id_of giftCard received)"
"$DESK_CLIENT" forge "$desk_base" "$deskkey" > /dev/null
held="$(id_of cash held)"
# A contact-us message with markup in it, as anyone could post one.
curl -sf -o /dev/null -X POST -H 'Content-Type: application/json' "$desk_base/api/feedback" --data \
    '{"email": "p@example.com", "subject": "Hello <b>desk</b>", "content": "<script>window.hexdeskHacked=1</script>where is my cash?"}' ||
    fail "the desk did not take a contact message"

/usr/bin/python3 "$here/desk_page.py" "$desk_base" alice "$password" "${DESK_PAGE_SHOTS:-$desk_work/shots}" "$cash" "$card" "$held"

"$HEXDESK" show --data "$desk" "$cash" | python3 -c '
import json, sys
h = [(e["state"], e["who"]) for e in json.load(sys.stdin)["history"]]
assert h == [("received", "desk"), ("approved", "alice"), ("paid", "alice")], h
' || fail "the desk's history does not hold the page's decisions with the operator's name"
"$HEXDESK" show --data "$desk" "$held" | grep -q '"state": "held"' || fail "a hostile post changed the held request"

# The game reads the answers: the cash request Succeed, the gift card refunded once.
play "2024/03/10 10:00:00" "at 0.9 press close\nat 1.2 press showExchangeNew1\nat 90 quit\n"
grep -q "ExchangeItemNew index:0 .* status:3 " "$desk_work/game.out" || fail "the paid request does not show Succeed"
[ "$(pref totCore)" = 295500 ] || fail "the refused gift card was not refunded ($(pref totCore))"
echo "PASS: the operator's page answers the game"
