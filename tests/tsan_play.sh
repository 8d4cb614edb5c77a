# The whole program built with the thread sanitizer, played once under an X
# server of its own with SDL's disk audio: the title, a key, the
# explanation, a key, some seconds of the game with keys held, Escape.  The
# game thread and the audio thread meet in the synthesizer all the while;
# any report of the sanitizer fails the test.
source "$(dirname "$0")/e2e.sh"

e2e_start "$E2E_RUN_DIR"
id=$(e2e_window 60) || fail "no window"
sleep 1
e2e_keys "$id" Return
sleep 1
e2e_keys "$id" Return
sleep 1.5
e2e_hold "$id" 0.6 Right Up q
e2e_hold "$id" 0.6 Left z a
e2e_hold "$id" 0.6 Up Right w
e2e_keys "$id" space
sleep 0.5
e2e_hold "$id" 0.6 Left Right
e2e_keys "$id" Escape
e2e_wait_exit "$E2E_HANG_LIMIT" || fail "Escape did not end the program"
if grep -q "ThreadSanitizer" "$E2E_TMP/stderr"; then fail "the thread sanitizer reported"; fi
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
[ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "no farewell"
levels=$(od -An -tu2 -v "$E2E_TMP/audio.raw" | tr -s ' ' '\n' | sort -u | wc -l)
[ "$levels" -gt 3 ] || fail "silence ($levels sample values)"
echo "thread sanitizer play: ok"
