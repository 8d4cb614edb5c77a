# The whole play flow of the real program: the title, the explanation, a
# game with its panel and player on screen, a key that ends it, the replay
# prompt, Y and a second game, then N; and every way out (Escape on the
# screens after the title and in the game, the close box, SIGTERM) ending
# with the farewell.  Escape on the title is the start-up test's.
source "$(dirname "$0")/e2e.sh"

CLOSE="$E2E_HELPERS/e2e_close"

# The farewell is the last line, the exit code 0, no stop line.  (The
# sanitizer build: its leak check at exit takes seconds on a loaded
# machine, so the wait only tells a hang from an end.)
expect_farewell() {
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$1: did not end"
    [ "$E2E_CODE" = 0 ] || fail "$1: exit code $E2E_CODE"
    [ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "$1: no farewell"
    if grep -q '^stop at' "$E2E_TMP/stdout"; then fail "$1: a stop line"; fi
}
# Starts the program with the shipped settings and waits for its window.
start() {
    e2e_start "$E2E_RUN_DIR"
    id=$(e2e_window 40) || fail "$1: no window"
}
# --- A whole session: two games -----------------------------------------
start "session"
to_game session
e2e_keys "$id" b
expect "session" prompt prompt1
e2e_keys "$id" y
expect "session: another game" explanation explain2 "$E2E_TMP/session-explain.png" same
e2e_keys "$id" Return
expect "session: another game" game game2
e2e_keys "$id" m
expect "session" prompt prompt2
e2e_keys "$id" n
expect_farewell "session"
# The start tune and the jingles were heard.
levels=$(od -An -tu2 -v "$E2E_TMP/audio.raw" | tr -s ' ' '\n' | sort -u | wc -l)
[ "$levels" -gt 3 ] || fail "silence ($levels sample values)"

# --- Ways out ------------------------------------------------------------
start "escape on the explanation"
expect "escape on the explanation" title t
e2e_keys "$id" Return
expect "escape on the explanation" explanation e "$E2E_TMP/t.png"
e2e_keys "$id" Escape
expect_farewell "escape on the explanation"

start "escape in the game"
to_game "escape in the game"
e2e_keys "$id" Escape
expect_farewell "escape in the game"

# In the pause of 5 s after the game (B ends it: the game-over sequence,
# then the pause).
start "escape after the game"
to_game "escape after the game"
e2e_keys "$id" b
sleep 2
e2e_keys "$id" Escape
expect_farewell "escape in the pause after the game"

start "escape at the prompt"
to_game "escape at the prompt"
e2e_keys "$id" b
expect "escape at the prompt" prompt prompt3
e2e_keys "$id" Escape
expect_farewell "escape at the prompt"

start "close box in the game"
to_game "close box in the game"
"$CLOSE" "$id" >/dev/null || fail "could not send the close message"
expect_farewell "close box in the game"

start "SIGTERM in the game"
to_game "SIGTERM in the game"
kill -TERM "$E2E_PID"
expect_farewell "SIGTERM in the game"
echo "play: ok"
