#!/usr/bin/env bash
# Takes the README's screenshot: Quillby on the sample job, in a virtual screen.
# Usage: scripts/screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}

scripts/install-deps.sh screenshot
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBY_BUILD_TESTS=OFF >/dev/null
cmake --build build-release

# A private copy of the program and the job, so the user's own settings stay untouched.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build-release/quillby "$work/"
cp examples/sample-job/*.lng "$work/"
scripts/write-sample-settings.sh "$work/quillby.ini" "$work" "TreeView=1" "Bookmark=22" \
    "WindowState=0" "Width=15000" "Height=9600"

mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1100x720x24" bash -c "
    '$work/quillby' &
    app=\$!
    sleep 4
    import -window root '$out'
    kill \$app
"
echo "Wrote $out"
