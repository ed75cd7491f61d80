#!/usr/bin/env bash
# Takes the README's screenshots in a virtual screen, on the bundled sample job:
#   docs/screenshot.png           the main window
#   docs/screenshot-italiano.png  the main window with its captions in Italian, File menu open
#   docs/about.png                the About box
#   docs/review.png               only the untranslated rows, with progress and a warning
# Usage: scripts/screenshot.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs}")

scripts/install-deps.sh screenshot
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBY_BUILD_TESTS=OFF >/dev/null
cmake --build build-release

# A private copy of the program, its languages and the job, so the user's own settings stay
# untouched. A fixed folder, because the About box shows the guide's path.
work=/tmp/Quillby
rm -rf "$work"
mkdir -p "$work" "$out"
trap 'rm -rf "$work"' EXIT
cp -r build-release/quillby build-release/Language build-release/guide.html "$work/"
cp examples/sample-job/*.lng "$work/"
settings() {
    scripts/write-sample-settings.sh "$work/quillby.ini" "$work" "TreeView=1" "Bookmark=22" \
        "WindowState=0" "Width=15000" "Height=9600" "Left=0" "Top=0" "$@"
}

# Runs the program in a virtual screen, waits for its window, then runs the given shell steps.
shoot() {
    local steps=$1
    XDG_RUNTIME_DIR=$(mktemp -d) xvfb-run -a -s "-screen 0 1100x720x24" bash -c "
        set -e
        '$work/quillby' &
        app=\$!
        trap 'kill \$app 2>/dev/null || true' EXIT
        win=\$(xdotool search --sync --onlyvisible --name '^Quillby\$' | head -1)
        sleep 2
        xdotool windowfocus --sync \$win
        $steps
    "
}

settings
shoot "import -window root '$out/screenshot.png'"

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
    xdotool key Return
"
# Row 102 (Zoom) has a warning: its translation lost the "%%". Edit is the second menu; Show is
# the last item of it, and its submenu's second item shows only the untranslated rows.
settings "Bookmark=102"
shoot "
    xdotool mousemove 48 10 click 1; sleep 1
    xdotool key Up Right; sleep 0.5
    xdotool key Down Return; sleep 1
    xdotool mousemove 700 600
    import -window root '$out/review.png'
"
echo "Wrote $out/screenshot.png, $out/screenshot-italiano.png, $out/about.png and $out/review.png"
