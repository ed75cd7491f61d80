#!/usr/bin/env bash
# Checks the layers of the source tree and prints the include graph between its folders:
# - the INI engine (src/ini) includes only itself;
# - no core file (src/core) includes a widget header (src/gui);
# - the folders of the core include one another without a cycle.
# Usage: check-layers.sh SOURCE_ROOT
set -euo pipefail
src="$1/src"
failed=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

includes() { grep -ho '^#include "[^"]*"' "$1" | sed 's/^#include "\(.*\)"$/\1/' || true; }

while IFS= read -r file; do
    for header in $(includes "$file"); do
        case "$header" in ini/*) ;; *)
            echo "engine file ${file#"$src"/} includes $header"
            failed=1 ;;
        esac
    done
done < <(find "$src/ini" -name '*.h' -o -name '*.cpp')

while IFS= read -r file; do
    relative=${file#"$src"/core/}
    folder=${relative%%/*}
    for header in $(includes "$file"); do
        if [ -e "$src/gui/$header" ] && [ ! -e "$src/core/$header" ]; then
            echo "core file core/$relative includes the widget header gui/$header"
            failed=1
        fi
        target=${header%%/*}
        if [ -e "$src/core/$header" ] && [ "$target" != "$folder" ]; then
            echo "$folder $target" >> "$edges"
        fi
    done
done < <(find "$src/core" -name '*.h' -o -name '*.cpp')

echo "Includes between the core's folders (from -> to: count):"
sort "$edges" | uniq -c | awk '{ printf "  %-14s -> %-14s %d\n", $2, $3, $1 }'
if ! sort -u "$edges" | tsort > /dev/null 2> "$edges.loop"; then
    echo "the core's folders include one another in a cycle:"
    cat "$edges.loop"
    failed=1
fi
rm -f "$edges.loop"
exit $failed
