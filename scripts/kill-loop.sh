#!/usr/bin/env bash
# Kills the real program with SIGKILL at random moments while it writes, and checks that the
# translated file is always either the old version or the new one, never torn, and that no
# temporary file is left after the next start.
#
# Usage: scripts/kill-loop.sh N [edit|purge|replace ...]
# Runs N kills of each kind (all three when none is named) on a generated 50,000-key job,
# under its own X server (Xvfb), typing as a user does (xdotool). QUILLBY names the program
# (default: build/quillby). Prints one line of counts per kind and exits 1 when any file was
# torn or anything was left behind.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:?usage: scripts/kill-loop.sh N [edit|purge|replace ...]}
shift
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(edit purge replace)
program=$(realpath "${QUILLBY:-build/quillby}")
[ -x "$program" ] || {
    echo "no program at $program: build it first" >&2
    exit 2
}
for tool in Xvfb xdotool openbox; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: scripts/install-deps.sh ci installs it" >&2
        exit 2
    }
done

work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
cleanup() {
    pkill -KILL -f "quillby --settings $work/" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display HOME=$work/home XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break || sleep 0.1; done
# A window manager gives each new box the focus, as on a desktop.
openbox >/dev/null 2>&1 &
wm=$!
sleep 1 # for it to take the screen over; nothing it sets is easier to wait for

# The job: 100 sections of 500 keys; every 50th original is "OK", for Replace Identicals. The
# translated file has a header, a key the original lacks and a section it lacks, for Purge.
awk 'BEGIN {
    printf "; English\r\n" > "'"$work"'/en.lng"
    printf "; Traduzione italiana\r\n; a cura di un traduttore\r\n" > "'"$work"'/it.lng"
    for (s = 0; s < 100; s++) {
        printf "[Section%d]\r\n", s > "'"$work"'/en.lng"
        printf "[Section%d]\r\n", s > "'"$work"'/it.lng"
        for (k = 0; k < 500; k++) {
            if (k % 50 == 0) {
                printf "Key%d=OK\r\n", k > "'"$work"'/en.lng"
                printf "Key%d=%s\r\n", k, (s == 0 && k == 0) ? "Va bene" : "OK" > "'"$work"'/it.lng"
            } else {
                printf "Key%d=Text %d of section %d\r\n", k, k, s > "'"$work"'/en.lng"
                printf "Key%d=Testo %d della sezione %d\r\n", k, k, s > "'"$work"'/it.lng"
            }
        }
        if (s == 0)
            printf "Removed=Non più usato\r\n" > "'"$work"'/it.lng"
    }
    printf "[Old]\r\nGone=Vecchio\r\n" > "'"$work"'/it.lng"
}'
cp "$work/it.lng" "$work/it.base"
translated=$work/it.lng
settings=$work/quillby.ini

# A visible window of the program with a title matching the pattern, waited for up to a
# minute; nothing when none came (the program ended, or hangs).
waitForWindow() {
    timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1 || true
}

# The program on the job, with the first key (its original "OK") current; waits for its window.
start() {
    printf '[frmTranslator]\r\nOriginal=%s\r\nTrans=%s\r\nAlt=Select\r\nBookmark=2\r\nMoveDown=0\r\n' \
        "$work/en.lng" "$translated" >"$settings"
    "$program" --settings "$settings" >/dev/null 2>&1 &
    pid=$!
    window=$(waitForWindow '^Quillby$')
    [ -n "$window" ] || return 1
    # The job is loaded at the window's first paint; a key before that finds no job. The load
    # adds the job to the recent jobs in the settings file.
    for _ in $(seq 600); do
        grep -q "Recent Jobs" "$settings" && break
        sleep 0.05
    done
    # Keys go where the focus is: to the window, once it has it.
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
        xdotool windowfocus "$window" 2>/dev/null || true
        sleep 0.05
    done
}

# With arm=1, kills the program in the background at a random moment up to $1 microseconds
# from now: from the Enter of an edit, or from the first answer to a batch command's question.
armKiller() {
    [ "${arm:-0}" = 1 ] && [ -z "${killer:-}" ] || return 0
    local delay
    delay=$(awk -v r="$RANDOM$RANDOM" -v l="$1" 'BEGIN { printf "%.6f", (r % l) / 1000000 }')
    (
        sleep "$delay"
        kill -KILL "$pid" 2>/dev/null
    ) &
    killer=$!
}

# Waits for a box of that caption and answers Yes with its access key (Alt+Y), again until
# the box has gone: no property of the window tells when the toolkit takes keys in it.
answerYes() {
    local box=""
    # The box, not the main window, whatever the main window's title says meanwhile.
    for _ in $(seq 600); do
        box=$(xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -1 || true)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || return 1
    armKiller 1000000
    for attempt in $(seq 50); do
        xdotool windowfocus "$box" 2>/dev/null || true
        # Now and then straight to the box, should the focus not have reached it.
        if [ $((attempt % 2)) -eq 0 ]; then
            xdotool key --window "$box" alt+y 2>/dev/null || true
        else
            xdotool key alt+y
        fi
        for _ in $(seq 10); do
            # That box gone is the answer taken; a report under the same caption may follow.
            xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | grep -qx "$box" || return 0
            sleep 0.02
        done
    done
    return 1
}

# What the user does; the kill follows at a random moment after the last key.
act() {
    case $1 in
        edit)
            xdotool type --delay 0 "Nuovo"
            xdotool key Return
            armKiller 20000
            ;;
        purge)
            xdotool key F10 Down Down Return
            answerYes "Purge File" || return 1
            ;;
        replace)
            xdotool key F5
            answerYes "Global Replace" || return 1
            ;;
    esac
}

leftovers() {
    find "$work" -maxdepth 1 -name '.it.lng.*' | wc -l
}

status=0
for kind in "${kinds[@]}"; do
    # The new version: the same steps, left to finish.
    cp "$work/it.base" "$translated"
    if ! start || ! act "$kind"; then
        echo "$kind: the program did not start or did not ask; see a run by hand" >&2
        exit 2
    fi
    for _ in $(seq 100); do cmp -s "$translated" "$work/it.base" || break; sleep 0.05; done
    sleep 0.5
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    cp "$translated" "$work/it.new"
    if cmp -s "$work/it.new" "$work/it.base"; then
        echo "$kind: the program wrote nothing; no kill loop without a new version" >&2
        exit 1
    fi

    old=0 new=0 torn=0 left=0 behind=0 stuck=0
    for _ in $(seq "$runs"); do
        cp "$work/it.base" "$translated"
        # An edit's write takes milliseconds from the Enter; a batch write of the whole file
        # may go on for up to a second after the answer.
        arm=1 killer=""
        if ! start || ! act "$kind"; then
            # Counted apart: the kill below still checks the file.
            stuck=$((stuck + 1))
        fi
        [ -n "$killer" ] && wait "$killer"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        arm=0 killer=""
        if cmp -s "$translated" "$work/it.base"; then
            old=$((old + 1))
        elif cmp -s "$translated" "$work/it.new"; then
            new=$((new + 1))
        else
            torn=$((torn + 1))
            cp "$translated" "$work/torn-$kind-$torn"
        fi
        if [ "$(leftovers)" -gt 0 ]; then
            left=$((left + 1))
            # The next start comes later than the kill: what is left is older than a minute.
            find "$work" -maxdepth 1 -name '.it.lng.*' -exec touch -d '2 minutes ago' {} +
            start || true
            kill -TERM "$pid"
            wait "$pid" 2>/dev/null || true
            [ "$(leftovers)" -gt 0 ] && behind=$((behind + 1))
        fi
    done
    echo "RESULT kill_loop_$kind runs=$runs old=$old new=$new torn=$torn left_by_kill=$left" \
        "left_after_next_start=$behind no_window_or_question=$stuck"
    [ "$torn" -eq 0 ] && [ "$behind" -eq 0 ] && [ "$stuck" -eq 0 ] || status=1
done
exit $status
