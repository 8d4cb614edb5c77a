# The program reads every file from the folder its executable is in,
# whatever folder it is started from: by its path from another folder,
# through a symbolic link from a third, from a descriptor of its file
# deleted or replaced as it starts (its folder is still there), and, where
# /proc is hidden, found from the path the system executed (by a path, by
# a name in PATH, by a relative path under a false name).  Each start shows the title picture,
# with no file missing.  Started from a file in memory, which is in no
# folder, it says so and reads its files from the current folder.
# Standard output reaches a file line by line: the version lines are there
# while the title shows.  Settings and shader files that grow as they load
# load as they were at their open.  A start that cannot play says why and
# exits with code 1: a memory image that cannot be loaded whole (missing,
# empty, too large, not a regular file, read short, read on past its size)
# or that breaks one of the game's rules, in one line on standard error
# before the title, and a window too large for the system.
source "$(dirname "$0")/e2e.sh"

# The run directory's own files, none missing, and no word of the folder
# on standard error but the line $2 (by default none).
files_found() {
    local what=$1 said
    if grep -q "File error\|error Can not found" "$E2E_TMP/stdout"; then
        fail "$what: a file is missing: $(grep -m 1 "File error\|error Can not found" "$E2E_TMP/stdout")"
    fi
    said=$(grep "own folder" "$E2E_TMP/stderr" || true)
    [ "$said" = "${2:-}" ] || fail "$what: standard error says '$said'"
}

# Starts the program $2 with the working directory $1 (E2E_ENV as set),
# waits for the title picture, ends the program by Escape; $3 names the
# case, $4 the line on the folder standard error must hold (by default none).
plays_from() {
    local cwd=$1 program=$2 what=$3
    e2e_start "$cwd" "$program"
    id=$(e2e_window 40) || fail "$what: no window"
    e2e_until "$E2E_HANG_LIMIT" shows_picture || fail "$what: the title does not show its picture"
    files_found "$what" "${4:-}"
    e2e_keys "$id" Escape
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: Escape did not end it"
    [ "$E2E_CODE" = 0 ] || fail "$what: exit code $E2E_CODE"
    [ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "$what: no farewell"
    echo "$what: the title showed, every file found"
}

# --- Its own folder -------------------------------------------------------
own_folder() {
    E2E_RUN_DIR=$1
    local build=$2 elsewhere="$E2E_TMP/$2-elsewhere" links="$E2E_TMP/$2-links"
    mkdir -p "$elsewhere" "$links"
    ln -sf "$E2E_RUN_DIR/qelt" "$links/game"
    plays_from "$elsewhere" "$E2E_RUN_DIR/qelt" "$build, by its path from another folder"
    plays_from "$elsewhere" "$links/game" "$build, through a symbolic link from a third folder"
    # From a file in memory, in a folder that holds the files.
    local here="$E2E_TMP/$2-memory"
    e2e_run_copy "$here"
    printf '#!/bin/bash\nexec %q %q qelt\n' "$E2E_HELPERS/e2e_from_memory" "$E2E_RUN_DIR/qelt" >"$links/from-memory"
    chmod +x "$links/from-memory"
    plays_from "$here" "$links/from-memory" "$build, from a file in memory, in a folder with the files" \
        "warning: the program's own folder cannot be found: its files are read from the current folder"
    # From a descriptor of its file, opened by the starter, which deletes
    # the file, or replaces it by a copy, before it starts the program.
    local deleted="$E2E_TMP/$2-deleted" replaced="$E2E_TMP/$2-replaced"
    e2e_run_copy "$deleted"
    e2e_run_copy "$replaced"
    printf '#!/bin/bash\nexec bash -c %q %q\n' 'exec 7<"$0"; rm -f "$0"; exec /proc/self/fd/7' \
        "$deleted/qelt" >"$links/deleted"
    printf '#!/bin/bash\nexec bash -c %q %q\n' 'exec 7<"$0"; cp "$0" "$0.new"; mv "$0.new" "$0"; exec /proc/self/fd/7' \
        "$replaced/qelt" >"$links/replaced"
    chmod +x "$links/deleted" "$links/replaced"
    plays_from "$elsewhere" "$links/deleted" "$build, from another folder, its file deleted as it starts"
    [ ! -e "$deleted/qelt" ] || fail "$build: the file of the program started was not deleted"
    plays_from "$elsewhere" "$links/replaced" "$build, from another folder, its file replaced as it starts"
    rm -rf "$E2E_TMP/picture.ppm"
}
e2e_both_builds own_folder 0

# The shipped build where /proc cannot tell the program's file (an empty
# file system over it, in a mount namespace of the case's own): the path
# the system executed tells.  (The sanitizers need /proc themselves.)
E2E_RUN_DIR=$(cd "$E2E_SHIPPED_ARG" && pwd)
# A starter that runs the program $2 (with PATH $3) by the name $4 (by
# default $2) with /proc hidden, in the same process; written to $1.
no_proc_starter() {
    printf '#!/bin/bash\nPATH=%q exec unshare -m bash -c %q %q %q\n' "$3" \
        'mount -t tmpfs none /proc && exec -a "$0" "$@"' "${4:-$2}" "$2" >"$1"
    chmod +x "$1"
}
no_proc_starter "$E2E_TMP/no-proc-true" true "$PATH"
if [ "$(id -u)" = 0 ] && "$E2E_TMP/no-proc-true" 2>/dev/null; then
    elsewhere="$E2E_TMP/shipped-elsewhere"
    no_proc_starter "$E2E_TMP/no-proc-path" "$E2E_RUN_DIR/qelt" "$PATH"
    plays_from "$elsewhere" "$E2E_TMP/no-proc-path" "shipped, /proc hidden, by its path from another folder"
    no_proc_starter "$E2E_TMP/no-proc-name" qelt "$E2E_RUN_DIR:$PATH"
    plays_from "$elsewhere" "$E2E_TMP/no-proc-name" "shipped, /proc hidden, by its name in PATH"
    # ls is in PATH: the name would lead to its folder.
    no_proc_starter "$E2E_TMP/no-proc-false" "$(realpath --relative-to="$elsewhere" "$E2E_RUN_DIR/qelt")" "$PATH" ls
    plays_from "$elsewhere" "$E2E_TMP/no-proc-false" "shipped, /proc hidden, by a relative path as ls"
else
    echo "shipped, /proc hidden: not run (it needs root and a mount namespace of its own)"
fi
rm -rf "$E2E_TMP/picture.ppm"

# --- Standard output to a file, line by line -----------------------------
E2E_TO_FILE=1
e2e_start "$E2E_RUN_DIR"
E2E_TO_FILE=""
id=$(e2e_window 40) || fail "output to a file: no window"
e2e_until "$E2E_HANG_LIMIT" shows_picture || fail "output to a file: no title"
for line in "GL_VERSION                 :" "GL_SHADING_LANGUAGE_VERSION:"; do
    grep -q "^$line" "$E2E_TMP/stdout" || fail "output to a file: no '$line' line while the title shows"
done
e2e_keys "$id" Escape
e2e_wait_exit "$E2E_HANG_LIMIT" || fail "output to a file: Escape did not end it"
[ "$E2E_CODE" = 0 ] || fail "output to a file: exit code $E2E_CODE"
echo "output to a file: the version lines were there while the title showed"

# --- Files another program appends to as they load -----------------------
# The settings and both shader files grow between the size each load takes
# at the open and its read: the shipped program with preload_grow.so, which
# appends a line end (no change to any of them) to each before every read
# of it.  Each loads as it was at its open, and the title shows its picture
# with no file missing.
appended_to() {
    E2E_RUN_DIR=$(cd "$E2E_SHIPPED_ARG" && pwd)
    local dir="$E2E_TMP/shipped-appended" preload="$E2E_HELPERS/preload_grow.so" f grown=()
    [ -f "$preload" ] || fail "no $preload"
    e2e_run_copy "$dir" env.ini filter.shader font.shader
    for f in env.ini filter.shader font.shader; do
        cp "$E2E_RUN_DIR/$f" "$dir/$f"
        grown+=("$dir/$f")
    done
    E2E_ENV=("PRELOAD_GROW=$(IFS=:; echo "${grown[*]}")" "PRELOAD_GROW_LOG=$E2E_TMP/grown" "LD_PRELOAD=$preload")
    plays_from "$dir" "$dir/qelt" "shipped, its settings and shader files growing as they load"
    E2E_ENV=()
    for f in "${grown[@]}"; do
        grep -qxF "$f" "$E2E_TMP/grown" || fail "shipped: $f did not grow while it was read"
    done
    rm -rf "$E2E_TMP/picture.ppm"
}
appended_to

# --- Starts that cannot play ---------------------------------------------
# The memory image $3 (a function that makes qelt.bin in the folder $1)
# in a run directory of the build $2: the start says, in one line of
# standard error that names the image (its last line), that the image ($4:
# the words, a pattern) cannot be loaded or played, and stops with exit
# code 1 without the title or the farewell.
image_stops() {
    local dir=$1 make=$2 words=$3 what="$build, an image that $4" t0 last
    mkdir -p "$dir"
    "$make" "$dir/qelt.bin"
    e2e_run_copy "$dir" qelt.bin
    t0=$EPOCHREALTIME
    e2e_start "$dir"
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: still running"
    [ "$E2E_CODE" = 1 ] || fail "$what: exit code $E2E_CODE"
    last=$(tail -n 1 "$E2E_TMP/stderr")
    # shellcheck disable=SC2053  # the words are a pattern
    [[ $last == "error: the memory image $dir/qelt.bin "$words ]] ||
        fail "$what: the last line of standard error is '$last'"
    [ "$(grep -c "qelt\.bin" "$E2E_TMP/stderr")" = 1 ] ||
        fail "$what: more than one line names the image: $(grep "qelt\.bin" "$E2E_TMP/stderr" | tr '\n' '|')"
    if grep -q "qelt-title.bmp\|See you again!" "$E2E_TMP/stdout"; then fail "$what: it went on"; fi
    echo "$what: stopped in $(e2e_since "$t0") s: $last"
}
no_image() { :; }
empty_image() { : >"$1"; }
full_image() { head -c 16384 /dev/zero >"$1"; }
huge_image() { head -c 1000000 /dev/zero >"$1"; }
pipe_image() { mkfifo "$1"; }
folder_image() { mkdir "$1"; }
short_image() { ln -s /sys/devices/system/cpu/online "$1"; }
status_image() { ln -s /proc/self/status "$1"; }
# Damaged copies of the build's own image, and the 100 zero bytes that
# once played with a warning.
byte_image() { head -c 1 "$E2E_RUN_DIR/qelt.bin" >"$1"; }
cut_image() { head -c -1 "$E2E_RUN_DIR/qelt.bin" >"$1"; }
random_image() { head -c "$(stat -L -c %s "$E2E_RUN_DIR/qelt.bin")" /dev/urandom >"$1"; }
zero_image() { head -c "$(stat -L -c %s "$E2E_RUN_DIR/qelt.bin")" /dev/zero >"$1"; }
hundred_image() { head -c 100 /dev/zero >"$1"; }
images() {
    E2E_RUN_DIR=$1
    build=$2
    local d="$E2E_TMP/$build-image" size
    size=$(stat -L -c %s "$E2E_RUN_DIR/qelt.bin") || fail "$build: no image in $E2E_RUN_DIR"
    image_stops "$d-missing" no_image "is missing" "is missing"
    image_stops "$d-empty" empty_image "is empty" "is empty"
    image_stops "$d-full" full_image "is too large: it must be smaller than 16384 bytes" "fills the whole room"
    image_stops "$d-huge" huge_image "is too large: it must be smaller than 16384 bytes" "is 1,000,000 bytes"
    image_stops "$d-pipe" pipe_image "is not a regular file" "is a named pipe"
    image_stops "$d-folder" folder_image "is not a regular file" "is a folder"
    if [ -f /sys/devices/system/cpu/online ]; then
        image_stops "$d-short" short_image "came up short: fewer bytes could be read than its size" "reads short"
    else
        echo "$build, an image that reads short: not run (no /sys/devices/system/cpu/online)"
    fi
    image_stops "$d-status" status_image "reads on past the size it gives" "is a link to /proc/self/status"
    # Images whose bytes break a rule of the game's: the rule is named.
    local rule="cannot be played: "
    image_stops "$d-byte" byte_image "${rule}image of 1 bytes ends before the run lengths at offset 0x1102" \
        "is a byte of the real one"
    image_stops "$d-cut" cut_image "${rule}* runs do not fit in an image of $((size - 1)) bytes" \
        "is the real one less its last byte"
    image_stops "$d-random" random_image "${rule}?*" "is random bytes of the real one's size"
    image_stops "$d-zero" zero_image "${rule}run count is 0" "is zeros of the real one's size"
    image_stops "$d-hundred" hundred_image "${rule}image of 100 bytes ends before the run lengths at offset 0x1102" \
        "is 100 zero bytes"
}
e2e_both_builds images 0

# A window larger than the system can make: the window error, exit code 1.
too_large() {
    E2E_RUN_DIR=$1
    local build=$2 big="$E2E_TMP/$2-big"
    mkdir -p "$big"
    sed -e 's/^win_w .*/win_w 99999999/' -e 's/^win_h .*/win_h 99999999/' "$E2E_RUN_DIR/env.ini" >"$big/env.ini"
    grep -q '^win_w 99999999$' "$big/env.ini" || fail "no win_w setting to change"
    e2e_run_copy "$big"
    e2e_start "$big"
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build, a window too large: still running"
    [ "$E2E_CODE" = 1 ] || fail "$build, a window too large: exit code $E2E_CODE"
    grep -A1 -x "error @Win::OpenWin()" "$E2E_TMP/stdout" | tail -n 1 | grep -q "Window is too large" ||
        fail "$build, a window too large: $(grep -A1 -x "error @Win::OpenWin()" "$E2E_TMP/stdout" | tr '\n' ' ')"
    echo "$build, a window too large: exit code 1, $(tail -n 1 "$E2E_TMP/stdout")"
}
e2e_both_builds too_large 0
echo "files: ok"
