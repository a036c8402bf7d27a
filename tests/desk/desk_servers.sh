# Sourced by the desk's tests: start hexdesk and a PostgreSQL of their own, stopped on exit.
# Each helper fails the test when its server does not start: nothing is skipped.
: "${HEXDESK:?names the hexdesk program}"
desk_work="$(mktemp -d)"
desk_pids=()
pg_dir=""
desk_cleanup() {
    for pid in "${desk_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${desk_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "$pg_dir" ] && [ -f "$pg_dir/data/postmaster.pid" ]; then
        runuser -u postgres -- "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    [ -n "${DESK_KEEP:-}" ] && echo "kept: $desk_work" >&2 || rm -rf "$desk_work" ${pg_dir:+"$pg_dir"}
}
trap desk_cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_desk DATA PORT [ARGS...]: a desk in the background; its pid is desk_pid, its address desk_base.
start_desk() {
    local data="$1" port="$2"
    shift 2
    local out; out="$(mktemp "$desk_work/desk.XXXXXX")"
    "$HEXDESK" serve --data "$data" --listen "127.0.0.1:$port" "$@" > "$out" 2>> "$desk_work/desk.log" &
    desk_pid=$!
    desk_pids+=("$desk_pid")
    for _ in $(seq 200); do
        grep -q listening "$out" && break
        kill -0 "$desk_pid" 2>/dev/null || { cat "$desk_work/desk.log" >&2; fail "hexdesk did not start"; }
        sleep 0.05
    done
    grep -q listening "$out" || fail "hexdesk did not say where it listens within 10 s"
    desk_line="$(head -n 1 "$out")"
    desk_base="$(sed -n 's/^hexdesk listening on \([^ ]*\) (.*/\1/p' "$out")"
}

# start_postgres: a server of its own (initdb and postgres as Debian's postgres user, in a
# temporary folder that user owns, on a free port); its address is pg_url.
start_postgres() {
    id postgres >/dev/null 2>&1 || fail "no postgres user: install the postgresql package (scripts/deps.sh)"
    pg_bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
    [ -x "$pg_bin/initdb" ] || fail "no initdb under /usr/lib/postgresql: install the postgresql package"
    pg_dir="$(mktemp -d)"
    chown postgres "$pg_dir"
    runuser -u postgres -- "$pg_bin/initdb" -D "$pg_dir/data" -A trust -U postgres --no-sync > "$pg_dir/initdb.log" 2>&1 ||
        { cat "$pg_dir/initdb.log" >&2; fail "initdb failed"; }
    local port; port="$(free_port)"
    runuser -u postgres -- "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -t 30 \
        -o "-p $port -k $pg_dir -c listen_addresses=127.0.0.1 -c max_connections=100" start > /dev/null 2>&1 ||
        { cat "$pg_dir/server.log" >&2; fail "postgres did not start"; }
    pg_url="postgresql://postgres@127.0.0.1:$port/postgres"
}

# make_cert DIR: a self-signed certificate for 127.0.0.1 (DIR/cert.pem, DIR/key.pem).
make_cert() {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout "$1/key.pem" -out "$1/cert.pem" \
        > /dev/null 2>&1 || fail "openssl could not make a certificate"
}

game="$desk_work/game"
# play NOW SCRIPT: one headless run of the game against the desk; its prefs go to $game.prefs.
play() {
    printf '%b' "$2" > "$desk_work/script.txt"
    "$HEXMERGE_BINARY" --headless --network on --now "$1" --data-dir "$game" --set debug=on \
        --set "endpoint.feedback=$desk_base" --set "endpoint.deskKey=$deskkey" \
        --set "endpoint.serverTime=$desk_base" --script "$desk_work/script.txt" --dump-prefs > "$desk_work/game.out" 2>&1 ||
        { tail -n 40 "$desk_work/game.out" >&2; fail "the game exited with $?"; }
    python3 - "$desk_work/game.out" > "$game.prefs" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
print(text[text.rfind("\n{") + 1:])
PY
}
pref() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))' "$game.prefs" "$1"; }

# game_redeems_cash_and_card: the test build, with balances and their evidence, redeems a $200
# cash tier and a gift card against the desk at $desk_base (key $deskkey).
game_redeems_cash_and_card() {
    "$HEXMERGE_BINARY" --headless --frames 2 --data-dir "$game" > /dev/null 2>&1 || fail "the game did not make its store"
    # A finished guide, the balances, and the evidence the store keeps of how they were earned.
    sqlite3 "$game/prefs.sqlite" "INSERT OR REPLACE INTO prefs VALUES ('novice_guide', 0, 10);
      INSERT OR REPLACE INTO prefs VALUES ('bm_PPC', 1, 200.0); INSERT OR REPLACE INTO prefs VALUES ('totCore', 0, 295500);
      INSERT OR REPLACE INTO prefs VALUES ('k_ev_cash_Daily', 2, '20000');
      INSERT OR REPLACE INTO prefs VALUES ('k_ev_coin_Daily', 2, '295500');"
    email="at 2 type inputFieldEmail player.one@example.com\nat 2.5 type inputFieldConfirmEmail player.one@example.com\nat 3 press submitRedeem\nat 90 quit\n"
    play "2024/03/01 10:00:00" "at 0.9 press close\nat 1 press showExchangeNew1\nat 1.5 tap 565 340\n$email"
    play "2024/03/01 10:05:00" "at 1 press showExchangePanel\nat 1.5 tap 200 522\n$email"
    [ "$(pref totCore)" = 0 ] || fail "the gift card was not debited"
}
