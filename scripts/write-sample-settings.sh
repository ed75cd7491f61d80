#!/usr/bin/env bash
# Writes a settings file that opens the sample job found in a folder.
# Usage: scripts/write-sample-settings.sh <settings file> <job folder> [extra key=value lines...]
set -euo pipefail
settings=$1
job=$(cd "$2" && pwd)
shift 2
{
    printf '[frmTranslator]\r\n'
    printf 'Original=%s\r\n' "$job/English.lng"
    printf 'Trans=%s\r\n' "$job/Italiano.lng"
    printf 'Alt=%s\r\n' "$job/Deutsch.lng"
    for line in "$@"; do printf '%s\r\n' "$line"; done
} >"$settings"
