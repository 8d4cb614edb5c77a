# The window resized from outside (as a window manager or a user does), on
# the controls screen and in a game, on both builds: at each size the
# picture lies centred with the canvas's shape, as large as fits, and every
# pixel of the bars is black; then the window goes back to the asked size
# and shows the picture as before.  The picture's place is read back as the
# canvas, one pixel of the window's picture at the middle of each canvas
# pixel, and compared with the canvas read back at the asked size.  In the
# game each size is checked on a frame of the game while it runs.  Then
# windows that env.ini asks for in other shapes than the canvas's show the
# title in the canvas's shape, with black bars.
source "$(dirname "$0")/e2e.sh"

# The sizes, each with where the picture lies in the window (WxH+X+Y from
# the top-left corner).  The window stands at (80, 60): a larger size would
# reach beyond the server's 1280 x 1024 screen, whose part outside it the
# window's picture does not hold.
SIZES=(
    "800 400 640x400+80+0"      # wider: bars left and right
    "1001 400 640x400+180+0"    # the odd pixel to the right bar
    "640 600 640x400+0+100"     # taller: bars above and below
    "640 601 640x400+0+101"     # the odd pixel to the top bar
    "641 399 638x399+1+0"       # a pixel off each way: 638.4 rounds down
    "900 700 900x563+0+69"      # larger, 562.5 rounds up
    "500 333 500x313+0+10"      # smaller than asked, 312.5 rounds up
    "1200 750 1200x750+0+0"     # the shape exactly: no bars
    "1200 960 1200x750+0+105"   # as tall as the screen leaves room for
    "640 400 640x400+0+0"       # back to the asked size
)
CANVAS="320x200"

# Pixels of the picture $1 outside the rectangle $2 (WxH+X+Y) that are not
# black.
not_black_outside() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$2"
    convert "$1" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
        -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Reads the canvas back from the rectangle $2 of the window's picture $1
# into $3, and passes it through the options LOOK of convert.
read_canvas() {
    convert "$1" -crop "$2" +repage -sample "$CANVAS!" "${LOOK[@]}" "$3"
}

# Whether the window is $2 x $3 pixels with the picture at $4 and black bars
# around it, and the canvas read back from it is $5 but for at most $6
# pixels.  The window's picture goes to $1.png; SEEN tells what the check
# saw, MOVED how many pixels of the canvas differ.
shows_fitted() {
    local shot="$E2E_TMP/$1.png" size bars
    e2e_shot "$id" "$shot"
    size=$(identify -format '%wx%h' "$shot")
    if [ "$size" != "$2x$3" ]; then
        SEEN="the window is $size"
        return 1
    fi
    bars=$(not_black_outside "$shot" "$4")
    read_canvas "$shot" "$4" "$E2E_TMP/$1.ppm"
    MOVED=$(differ "$E2E_TMP/$1.ppm" "$5")
    SEEN="$bars pixels of the bars not black, $MOVED pixels of the canvas differ"
    [ "$bars" = 0 ] && [ "$MOVED" -le "$6" ]
}

# The window's picture as $1.png stands still: it is the one taken half a
# second before.
stands_still() {
    local shot="$E2E_TMP/$1.png"
    [ -f "$shot" ] && mv "$shot" "$E2E_TMP/$1-before.png"
    e2e_shot "$id" "$shot"
    [ -f "$E2E_TMP/$1-before.png" ] && [ "$(differ "$shot" "$E2E_TMP/$1-before.png")" = 0 ]
}

# The window's picture $2.png differs from the picture $1.png of the same
# size.
changed_from() {
    e2e_shot "$id" "$E2E_TMP/$2.png"
    [ "$(identify -format '%wx%h' "$E2E_TMP/$2.png")" = "$(identify -format '%wx%h' "$E2E_TMP/$1.png")" ] &&
        [ "$(differ "$E2E_TMP/$1.png" "$E2E_TMP/$2.png")" != 0 ]
}

# Whether the game still ran when the picture $1.png was taken: the
# window's picture changes from it, then changes again, each within $2 s.
# The end's pause (9 s) and the prompt after it stand still, but for the
# one change between them, so a picture of either fails.
game_runs() {
    e2e_until "$2" changed_from "$1" "$1-next" && e2e_until "$2" changed_from "$1-next" "$1-then" && return 0
    SEEN="the picture stands still: no frame of a running game"
    return 1
}

# Resizes the window, which shows the picture $2 at the asked size, through
# SIZES, and checks each size within $4 s: the canvas is that of $2 but for
# at most $3 pixels.  With $5 (seconds) each size is seen on a frame of the
# game while it runs (game_runs, each change within $5 s).  $1 names the
# case.
resize_row() {
    local what=$1 asked="$E2E_TMP/$1-asked.ppm" moves=$3 limit=$4 live=${5:-} size w h pic t0=$EPOCHREALTIME
    local most=0 shot t1 took slowest=0
    read_canvas "$2" 640x400+0+0 "$asked"
    for size in "${SIZES[@]}"; do
        read -r w h pic <<<"$size"
        shot="$what-${w}x$h"
        t1=$EPOCHREALTIME
        xdotool windowsize "$id" "$w" "$h"
        # The software driver takes a new size in at a swap, after which
        # the next frame is drawn at it.
        e2e_until "$limit" shows_fitted "$shot" "$w" "$h" "$pic" "$asked" "$moves" ||
            fail "$what, $w x $h: $SEEN (the picture at $pic), after $(e2e_since "$t0") s"
        if [ -n "$live" ]; then
            game_runs "$shot" "$live" || fail "$what, $w x $h: $SEEN, after $(e2e_since "$t0") s"
        fi
        [ "$MOVED" -le "$most" ] || most=$MOVED
        took=$(e2e_since "$t1")
        awk -v a="$took" -v b="$slowest" 'BEGIN { exit !(a > b) }' && slowest=$took
    done
    echo "$what: ${#SIZES[@]} sizes in $(e2e_since "$t0") s (the slowest $slowest s)," \
        "at most $most pixels of the canvas moved"
}

# --- Windows env.ini asks for in other shapes ---------------------------
# Each: win_w, win_h, win_x, win_y, and where the picture lies (WxH+X+Y from
# the top-left corner).
ASKED=(
    "800 300 80 60 480x300+160+0"    # wide: bars left and right, 1.5 times the canvas
    "960 700 80 60 960x600+0+50"     # tall: bars above and below, 3 times
    "1280 720 0 0 1152x720+64+0"     # a wide screen's shape: 3.6 times
)

# Whether the window is $2 x $3 pixels with the title at $4 and black bars
# around it: the canvas read back from there is the title picture, pixel
# for pixel.  The window's picture goes to $1.png.
shows_asked() {
    local shot="$E2E_TMP/$1.png" size bars moved
    e2e_shot "$id" "$shot"
    size=$(identify -format '%wx%h' "$shot")
    if [ "$size" != "$2x$3" ]; then
        SEEN="the window is $size"
        return 1
    fi
    [ -f "$E2E_TMP/picture.ppm" ] || convert "$E2E_RUN_DIR/qelt-title.bmp" "$E2E_TMP/picture.ppm"
    bars=$(not_black_outside "$shot" "$4")
    LOOK=()
    read_canvas "$shot" "$4" "$E2E_TMP/$1.ppm"
    moved=$(differ "$E2E_TMP/$1.ppm" "$E2E_TMP/picture.ppm")
    SEEN="$bars pixels of the bars not black, $moved pixels of the title differ"
    [ "$bars" = 0 ] && [ "$moved" = 0 ]
}

# Starts the build in $1 ($2 names it) with each window of ASKED set in a
# copy of its env.ini, and checks its title within $3 s of its showing.
asked_row() {
    local build=$2 limit=$3 size w h x y pic dir t0
    for size in "${ASKED[@]}"; do
        read -r w h x y pic <<<"$size"
        dir="$E2E_TMP/$build-asked-${w}x$h"
        mkdir -p "$dir"
        sed -e "s/^win_w .*/win_w $w/" -e "s/^win_h .*/win_h $h/" -e "s/^win_x .*/win_x $x/" \
            -e "s/^win_y .*/win_y $y/" "$E2E_RUN_DIR/env.ini" >"$dir/env.ini"
        e2e_run_copy "$dir"
        e2e_start "$dir"
        id=$(e2e_window 40) || fail "$build, win_w $w, win_h $h: no window"
        expect "$build" title "$build-asked-title"
        t0=$EPOCHREALTIME
        e2e_until "$limit" shows_asked "$build-asked-${w}x$h" "$w" "$h" "$pic" ||
            fail "$build, win_w $w, win_h $h: $SEEN (the title at $pic)"
        echo "$build, win_w $w, win_h $h: the title at $pic in $(e2e_since "$t0") s"
        e2e_keys "$id" Escape
        e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build, win_w $w, win_h $h: Escape did not end the program"
        [ "$E2E_CODE" = 0 ] || fail "$build, win_w $w, win_h $h: exit code $E2E_CODE"
    done
}

# --- The table -------------------------------------------------------------
# The run directory $1 ($2 names the build), each size waited for up to $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3
    e2e_start "$E2E_RUN_DIR"
    id=$(e2e_window 40) || fail "$build: no window"
    expect "$build" title "$build-title"
    e2e_keys "$id" Return
    expect "$build" explanation "$build-explain" "$E2E_TMP/$build-title.png"
    # The controls screen is drawn the same at every frame.
    e2e_until "$limit" stands_still "$build-explain" || fail "$build: the controls screen does not stand still"
    LOOK=()
    resize_row "$build-controls" "$E2E_TMP/$build-explain.png" 0 "$limit"

    e2e_keys "$id" Return
    expect "$build" game "$build-game"
    # Enemies, shots and the panel's values move; the rock (red, every
    # other canvas pixel) stands still.  In 40 s of a game some 100 of its
    # pixels are hidden or shown at some time; a canvas two pixels out of
    # place differs in over 1,000 of them, one pixel out in 24,000.
    # A game left alone ends after some 70 s, and the end's screens clear
    # black as well: each size has a short limit and is seen while the
    # game runs.
    LOOK=(-fill black +opaque red)
    resize_row "$build-game" "$E2E_TMP/$build-game.png" 400 "$GAME_LIMIT" "$LIVE_LIMIT"
    e2e_keys "$id" Escape
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build: Escape did not end the game"
    [ "$E2E_CODE" = 0 ] || fail "$build: exit code $E2E_CODE"

    asked_row "$E2E_RUN_DIR" "$build" "$ASKED_LIMIT"
}
# Seconds for each size in the game, for each change of a running game's
# picture, and for the title in a window env.ini asks for.
GAME_LIMIT=15
LIVE_LIMIT=3
ASKED_LIMIT=10
e2e_both_builds table "$E2E_HANG_LIMIT"
echo "window: ok"
