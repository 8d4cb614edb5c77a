# The whole play flow of the real program: the title, the explanation, a
# game with its panel and player on screen, a key that ends it, the replay
# prompt, Y and a second game, then N; and every way out (Escape on the
# screens after the title and in the game, the close box, SIGTERM) ending
# with the farewell.  Escape on the title is the start-up test's.
source "$(dirname "$0")/e2e.sh"

CLOSE="$E2E_HELPERS/e2e_close"

# Pixels of colour $2 in the picture $1, inside the geometry $3 (WxH+X+Y).
count_colour() {
    convert "$1" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Mean brightness of the picture $1 (0-1).
brightness() {
    convert "$1" -colorspace Gray -format '%[fx:mean]' info:
}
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
# Each check takes a picture of the window as $1.png and tells whether the
# screen shows what it looks for; a screen is waited for up to the hang
# limit (a loaded machine draws late), and the keys for a screen are
# typed once it shows.
shows_title() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    awk -v b="$(brightness "$E2E_TMP/$1.png")" 'BEGIN { exit !(b > 0.02) }'
}
# Pixels in which the pictures $1 and $2 differ.
differ() {
    compare -metric AE "$1" "$2" null: 2>"$E2E_TMP/ae" || true
    cut -d' ' -f1 <"$E2E_TMP/ae"
}
# The explanation of the controls: the picture $2 is another screen (the
# title) or the explanation itself ($3 = same).
shows_explanation() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    local n
    n=$(differ "$E2E_TMP/$1.png" "$2")
    if [ "${3:-}" = same ]; then [ "$n" -lt 1000 ]; else [ "$n" -gt 1000 ]; fi
}
# The game screen: the panel's labels in the right quarter, the player's
# yellow in the view.
shows_game() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    [ "$(count_colour "$E2E_TMP/$1.png" white 192x400+448+0)" -gt 200 ] &&
        [ "$(count_colour "$E2E_TMP/$1.png" yellow 448x400+0+0)" -gt 20 ]
}
# The replay prompt's text in text row 10 from column 3.
shows_prompt() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    [ "$(count_colour "$E2E_TMP/$1.png" white 272x16+48+160)" -gt 100 ]
}
# Waits for the screen $2 (shows_$2, with the further arguments); $1 names
# the case.
expect() {
    local what=$1 check=$2
    shift 2
    e2e_until "$E2E_HANG_LIMIT" "shows_$check" "$@" || fail "$what: no $check"
}
# From the window to the game: the title, the explanation, the game.
to_game() {
    expect "$1" title "$1-title"
    e2e_keys "$id" Return
    expect "$1" explanation "$1-explain" "$E2E_TMP/$1-title.png"
    # The picture of the explanation itself, for comparing: the first that
    # differed from the title may be a frame between the two screens.
    sleep 1
    e2e_shot "$id" "$E2E_TMP/$1-explain.png"
    e2e_keys "$id" Return
    expect "$1" game "$1-game"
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
