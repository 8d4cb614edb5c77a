# The whole play flow of the real program: the title, the explanation, a
# game with its panel and player on screen, a key that ends it, the replay
# prompt, Y and a second game, then N; and every way out (Escape on the
# screens after the title and in the game, the close box, SIGTERM) ending
# with the farewell.  Escape on the title is the start-up test's.
source "$(dirname "$0")/e2e.sh"

CLOSE="$E2E_RUN_DIR/../tests/e2e_close"

# Pixels of colour $2 in the picture $1, inside the geometry $3 (WxH+X+Y).
count_colour() {
    convert "$1" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Mean brightness of the picture $1 (0-1).
brightness() {
    convert "$1" -colorspace Gray -format '%[fx:mean]' info:
}
# The farewell is the last line, the exit code 0, no stop line.
expect_farewell() {
    e2e_wait_exit "$1" || fail "$2: did not end"
    [ "$E2E_CODE" = 0 ] || fail "$2: exit code $E2E_CODE"
    [ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "$2: no farewell"
    if grep -q '^stop at' "$E2E_TMP/stdout"; then fail "$2: a stop line"; fi
}
# Starts the program with the shipped settings and waits for its window.
start() {
    e2e_start "$E2E_RUN_DIR"
    id=$(e2e_window 40) || fail "$1: no window"
    sleep 1
}
# The game screen: the panel's labels in the right quarter, the player's
# yellow in the view.
expect_game() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    local panel player
    panel=$(count_colour "$E2E_TMP/$1.png" white 192x400+448+0)
    player=$(count_colour "$E2E_TMP/$1.png" yellow 448x400+0+0)
    [ "$panel" -gt 200 ] || fail "$1: no panel ($panel white pixels)"
    [ "$player" -gt 20 ] || fail "$1: no player ($player yellow pixels)"
}
# The replay prompt's text in text row 10 from column 3.
expect_prompt() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    local text
    text=$(count_colour "$E2E_TMP/$1.png" white 272x16+48+160)
    [ "$text" -gt 100 ] || fail "$1: no replay prompt ($text white pixels)"
}

# --- A whole session: two games -----------------------------------------
start "session"
e2e_shot "$id" "$E2E_TMP/title.png"
awk -v b="$(brightness "$E2E_TMP/title.png")" 'BEGIN { exit !(b > 0.02) }' || fail "the title is black"
e2e_keys "$id" Return
sleep 0.5
e2e_shot "$id" "$E2E_TMP/explain.png"
compare -metric AE "$E2E_TMP/title.png" "$E2E_TMP/explain.png" null: 2>"$E2E_TMP/ae" || true
[ "$(cut -d' ' -f1 <"$E2E_TMP/ae")" -gt 1000 ] || fail "the explanation did not follow the title"
e2e_keys "$id" Return
sleep 1.5
expect_game game1
e2e_keys "$id" b
sleep 10.5
expect_prompt prompt1
e2e_keys "$id" y
sleep 0.5
e2e_keys "$id" Return
sleep 1.5
expect_game game2
e2e_keys "$id" m
sleep 10.5
expect_prompt prompt2
e2e_keys "$id" n
expect_farewell 10 "session"
# The start tune and the jingles were heard.
levels=$(od -An -tu2 -v "$E2E_TMP/audio.raw" | tr -s ' ' '\n' | sort -u | wc -l)
[ "$levels" -gt 3 ] || fail "silence ($levels sample values)"

# --- Ways out ------------------------------------------------------------
start "escape on the explanation"
e2e_keys "$id" Return
sleep 0.5
e2e_keys "$id" Escape
expect_farewell 5 "escape on the explanation"

start "escape in the game"
e2e_keys "$id" Return
sleep 0.5
e2e_keys "$id" Return
sleep 1
e2e_keys "$id" Escape
expect_farewell 3 "escape in the game"

start "escape after the game"
e2e_keys "$id" Return
sleep 0.5
e2e_keys "$id" Return
sleep 1
e2e_keys "$id" b
sleep 2
e2e_keys "$id" Escape
expect_farewell 3 "escape in the pause after the game"

start "escape at the prompt"
e2e_keys "$id" Return
sleep 0.5
e2e_keys "$id" Return
sleep 1
e2e_keys "$id" b
sleep 10.5
expect_prompt prompt3
e2e_keys "$id" Escape
expect_farewell 3 "escape at the prompt"

start "close box in the game"
e2e_keys "$id" Return
sleep 0.5
e2e_keys "$id" Return
sleep 1
"$CLOSE" "$id" || fail "could not send the close message"
expect_farewell 3 "close box in the game"

start "SIGTERM in the game"
e2e_keys "$id" Return
sleep 0.5
e2e_keys "$id" Return
sleep 1
kill -TERM "$E2E_PID"
expect_farewell 3 "SIGTERM in the game"
echo "play: ok"
