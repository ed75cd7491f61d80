#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, checks that the installed program
# runs and tells its version, and removes it again. Needs root (CI runs as root).
set -euo pipefail
cd "$(dirname "$0")/.."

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
desktop-file-validate "/usr/share/applications/$(dpkg -L quillby | sed -n 's#^/usr/share/applications/\(.*\.desktop\)$#\1#p')"
echo "Package $deb: installed, said \"$said\", removed"
