# The window resized from outside (as a window manager or a user does), on
# the controls screen and in a game, on both builds: at each size the
# picture lies centred with the asked shape, as large as fits, and every
# pixel of the bars is black; then the window goes back to the asked size
# and shows the picture as before.  The picture's place is read back as the
# canvas, one pixel of the window's picture at the middle of each canvas
# pixel, and compared with the canvas read back at the asked size.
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

# Resizes the window, which shows the picture $2 at the asked size, through
# SIZES, and checks each size within $4 s: the canvas is that of $2 but for
# at most $3 pixels.  $1 names the case.
resize_row() {
    local what=$1 asked="$E2E_TMP/$1-asked.ppm" moves=$3 limit=$4 size w h pic t0=$EPOCHREALTIME most=0
    read_canvas "$2" 640x400+0+0 "$asked"
    for size in "${SIZES[@]}"; do
        read -r w h pic <<<"$size"
        xdotool windowsize "$id" "$w" "$h"
        # The software driver takes a new size in at a swap, after which
        # the next frame is drawn at it.
        e2e_until "$limit" shows_fitted "$what-${w}x$h" "$w" "$h" "$pic" "$asked" "$moves" ||
            fail "$what, $w x $h: $SEEN (the picture at $pic)"
        [ "$MOVED" -le "$most" ] || most=$MOVED
    done
    echo "$what: ${#SIZES[@]} sizes in $(e2e_since "$t0") s, at most $most pixels of the canvas moved"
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
    LOOK=(-fill black +opaque red)
    resize_row "$build-game" "$E2E_TMP/$build-game.png" 400 "$limit"
    e2e_keys "$id" Escape
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build: Escape did not end the game"
    [ "$E2E_CODE" = 0 ] || fail "$build: exit code $E2E_CODE"
}
e2e_both_builds table "$E2E_HANG_LIMIT"
echo "window: ok"
