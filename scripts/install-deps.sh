#!/usr/bin/env bash
# Installs the Debian packages a task needs, skipping those already present.
# Usage: scripts/install-deps.sh build|test|ci|run|bench|screenshot|package
set -euo pipefail

# libqt6sql6-sqlite: the translation memory's database driver, loaded at run time.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libhunspell-dev librsvg2-bin libqt6sql6-sqlite)
# Dictionaries the spelling tests use; others skip their cases.
dictionaries=(hunspell-it hunspell-en-us hunspell-de-de hunspell-fr)
# Free fonts with the metrics of the window's designed ones (Arial, Verdana), which Linux lacks.
fonts=(fonts-liberation fonts-dejavu-core)
# Qt's own texts (standard buttons, file dialogs) in the interface languages.
qt_translations=(qt6-translations-l10n)
case "${1:-build}" in
    build) ;;
    test) packages+=("${fonts[@]}" "${dictionaries[@]}" "${qt_translations[@]}") ;;
    run) packages+=("${fonts[@]}" "${qt_translations[@]}") ;;
    ci) packages+=(clang libclang-rt-14-dev clang-format desktop-file-utils appstream dpkg-dev file lintian xvfb xauth xdotool openbox "${fonts[@]}" "${dictionaries[@]}" "${qt_translations[@]}") ;;
    bench) packages+=(libinih-dev) ;;
    screenshot) packages+=(xvfb xauth imagemagick xdotool "${fonts[@]}" "${qt_translations[@]}") ;;
    package) packages+=(dpkg-dev file) ;;
    *)
        echo "unknown task: $1" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
