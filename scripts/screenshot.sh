#!/usr/bin/env bash
# Takes the README's screenshots in a virtual screen, on the bundled sample job:
#   docs/screenshot.png           the main window
#   docs/screenshot-italiano.png  the main window with its captions in Italian, File menu open
#   docs/screenshot-italiano-messages.png  the Italian window's messages: the grid's headers,
#                                 the progress panel and the Find box
#   docs/about.png                the About box
#   docs/menu.png                 the File menu, close up
#   docs/statusbar.png            the bottom edge of the window and its status bar
#   docs/focus.png                the text boxes, with the focus in the translation box
#   docs/screenshot-scale2.png    the main window at twice the scale (QT_SCALE_FACTOR=2)
#   docs/screenshot-dark.png      the main window under a dark desktop palette
#   docs/review.png               only the untranslated rows, with progress and a warning
# Usage: scripts/screenshot.sh [output folder] [all|finish]
# "finish" takes only the three close-ups.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs}")
shots=${2:-all}

scripts/install-deps.sh screenshot
# QUILLBY_PROGRAM_DIR: a folder holding an earlier build (quillby, Language, guide.html) to
# photograph instead, for pictures of how the window looked before a change.
program=${QUILLBY_PROGRAM_DIR:-build-release}
if [ -z "${QUILLBY_PROGRAM_DIR:-}" ]; then
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBY_BUILD_TESTS=OFF >/dev/null
    cmake --build build-release
fi

# A private copy of the program, its languages and the job, so the user's own settings stay
# untouched. A fixed folder, because the About box shows the guide's path.
work=/tmp/Quillby
rm -rf "$work"
mkdir -p "$work" "$out"
trap 'rm -rf "$work"' EXIT
cp -r "$program/quillby" "$program/Language" "$program/guide.html" "$work/"
cp examples/sample-job/*.lng "$work/"
# The first line of a key wins, so a given KEY=value takes the place of the default one.
settings() {
    local lines=() line
    for line in "TreeView=1" "Bookmark=22" "WindowState=0" "Width=15000" "Height=9600" "Left=0" "Top=0"; do
        [[ " $* " == *" ${line%%=*}="* ]] || lines+=("$line")
    done
    scripts/write-sample-settings.sh "$work/quillby.ini" "$work" "${lines[@]}" "$@"
}

# Runs the program in a virtual screen, waits for its window, then runs the given shell steps.
# Usage: shoot STEPS [SCREEN [VAR=value...]]
shoot() {
    local steps=$1 screen=${2:-1100x720}
    shift 2 || shift $#
    env XDG_RUNTIME_DIR="$(mktemp -d)" "$@" xvfb-run -a -s "-screen 0 ${screen}x24" bash -c "
        set -e
        '$work/quillby' &
        app=\$!
        trap 'kill \$app 2>/dev/null && wait \$app || true' EXIT
        win=\$(xdotool search --sync --onlyvisible --name '^Quillby\$' | head -1)
        sleep 2
        xdotool windowfocus --sync \$win
        $steps
    "
}

# The close-ups crop the screen around the window, wherever the program placed it.
settings
shoot "
    import -window root '$out/screenshot.png'
    eval \$(xdotool getwindowgeometry --shell \$win)
    xdotool mousemove \$((X + 18)) \$((Y + 8)) click 1; sleep 1
    import -window root -crop 330x200+\$X+\$Y +repage '$out/menu.png'
    xdotool key Escape; sleep 0.5
    import -window root -crop \${WIDTH}x90+\$X+\$((Y + HEIGHT - 70)) +repage '$out/statusbar.png'
    # The menu bar keeps the keyboard after its menu closes; a second Escape gives it back.
    xdotool key Escape; sleep 0.3
    xdotool key shift+Tab; sleep 0.5
    import -window root -crop \$((WIDTH - 200))x180+\$((X + 200))+\$Y +repage '$out/focus.png'
"
if [ "$shots" = finish ]; then
    rm -f "$out/screenshot.png"
    echo "Wrote $out/menu.png, $out/statusbar.png and $out/focus.png"
    exit 0
fi

settings "LangFile=Italiano"
# Alt+F opens the Italian "&File" menu; Alt+A, I opens "&Aiuto", "&Informazioni su Quillby".
shoot "
    xdotool key alt+f; sleep 1
    import -window root '$out/screenshot-italiano.png'
    xdotool key Escape Escape; sleep 0.5
    xdotool key alt+a; sleep 0.5; xdotool key i
    about=\$(xdotool search --sync --onlyvisible --name '^Quillby\$' | grep -v \"^\$win\\\$\" | head -1)
    sleep 1
    import -window \$about '$out/about.png'
    xdotool key Return; sleep 0.5
    eval \$(xdotool getwindowgeometry --shell \$win)
    xdotool windowfocus --sync \$win
    xdotool key ctrl+f; sleep 1
    import -window root -crop \${WIDTH}x\${HEIGHT}+\$X+\$Y +repage '$out/screenshot-italiano-messages.png'
    xdotool key Escape
"
settings
shoot "import -window root '$out/screenshot-scale2.png'" 2200x1440 QT_SCALE_FACTOR=2

# A dark colour scheme as a KDE desktop keeps it, which Qt reads for its palette.
mkdir -p "$work/config"
cat >"$work/config/kdeglobals" <<'KDE'
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
KDE
settings
shoot "import -window root '$out/screenshot-dark.png'" 1100x720 XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
    XDG_CONFIG_HOME="$work/config"

# Row 102 (Zoom) has a warning: its translation lost the "%%". Edit is the second menu; Show is
# the last item of it, and its submenu's second item shows only the untranslated rows.
settings "Bookmark=102"
shoot "
    eval \$(xdotool getwindowgeometry --shell \$win)
    xdotool mousemove \$((X + 48)) \$((Y + 10)) click 1; sleep 1
    xdotool key Up Right; sleep 0.5
    xdotool key Down Return; sleep 1
    xdotool mousemove 700 600
    import -window root '$out/review.png'
"

echo "Wrote the screenshots to $out"
