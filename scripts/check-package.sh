#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it on this machine, checks that
# the installed program runs and tells its version, validates the installed desktop entry and
# metadata, looks for the icon in every size, and removes the package again. Needs root (CI
# runs as root).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh ci
deb=$(scripts/package.sh | tail -1)
version=$(sed -n 's/^project(Quillby VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case "$deb" in
    */quillby_${version}_*.deb) ;;
    *)
        echo "unexpected package name: $deb" >&2
        exit 1
        ;;
esac
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
changelog=$(sed -n '1s/^quillby (\([^)]*\)).*/\1/p' packaging/changelog)
if [ "$changelog" != "$version" ]; then
    echo "packaging/changelog starts at $changelog, not at $version: add an entry for this version" >&2
    exit 1
fi
lintian --fail-on error,warning "$deb"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq -o DPkg::Lock::Timeout=300 "./$deb" >/dev/null
trap '$sudo apt-get remove -y -qq -o DPkg::Lock::Timeout=300 quillby >/dev/null' EXIT
said=$(/usr/bin/quillby --version)
if [ "$said" != "Quillby $version" ]; then
    echo "quillby --version said \"$said\", not \"Quillby $version\"" >&2
    exit 1
fi
id=$(dpkg -L quillby | sed -n 's#^/usr/share/applications/\(.*\)\.desktop$#\1#p')
desktop-file-validate "/usr/share/applications/$id.desktop"
# Even pedantic hints count: appstreamcli's status alone would pass them.
if ! report=$(appstreamcli validate --pedantic --strict --no-net "/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
    grep -q '^[EWIP]: ' <<<"$report"; then
    echo "$report" >&2
    exit 1
fi
for size in 16 22 24 32 48 64 128 256 512; do
    icon=/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    if ! file "$icon" | grep -q "PNG image data, $size x $size,"; then
        echo "no $size pixel icon: $(file "$icon")" >&2
        exit 1
    fi
done
echo "Package $deb: lintian and AppStream clean, installed, said \"$said\", icons in every size, removed"
