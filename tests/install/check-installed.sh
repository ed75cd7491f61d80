#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the desktop files, and starts the
# installed program once, offscreen, to see that it finds its interface languages there.
# Usage: check-installed.sh <build folder> <app id>
set -euo pipefail
build=$1
id=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for file in bin/quillby share/quillby/guide.html share/quillby/Language/Deutsch.lng \
    share/quillby/Language/Italiano.lng "share/quillby/Language/Français.lng" \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/quillby.1.gz share/doc/quillby/copyright; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done

# The validators come with CI's packages; elsewhere they are checked when present.
check_with() {
    local tool=$1
    shift
    if command -v "$tool" >/dev/null; then
        "$tool" "$@" || fail "$tool $*"
    elif [ "${CI:-}" = "true" ]; then
        fail "$tool is missing"
    else
        echo "SKIP: $tool is not installed"
    fi
}
check_with desktop-file-validate "$prefix/share/applications/$id.desktop"
check_with appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# Start it with a language stored in other letter case: at exit the program writes the caption
# of the checked menu item, "Deutsch", only when it has found Deutsch.lng in its data folder.
settings=$root/settings/quillby.ini
mkdir -p "$root/settings" "$root/home" "$root/runtime"
chmod 700 "$root/runtime"
printf '[frmTranslator]\r\nLangFile=deutsch\r\n' >"$settings"
HOME=$root/home XDG_DATA_HOME=$root/home/share XDG_CONFIG_HOME=$root/home/config XDG_RUNTIME_DIR=$root/runtime \
    QT_QPA_PLATFORM=offscreen "$prefix/bin/quillby" --settings "$settings" &
app=$!
# The program holds its single-instance lock once its window has loaded.
for _ in $(seq 1 200); do
    [ -n "$(ls -A "$root/runtime")" ] && break
    kill -0 $app 2>/dev/null || fail "the installed program ended at start"
    sleep 0.1
done
[ -n "$(ls -A "$root/runtime")" ] || {
    kill $app
    fail "the installed program did not start"
}
kill -TERM $app
wait $app || fail "the installed program did not end cleanly"

grep -q $'^LangFile=Deutsch\r$' "$settings" ||
    fail "the installed program did not find its languages; settings: $(cat "$settings")"
echo "The installed program found its languages in $prefix/share/quillby/Language"
