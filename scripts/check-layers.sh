#!/usr/bin/env bash
# Proves the layering from the includes alone:
#  - every quoted include names its folder from the top of the tree, so that
#    no include can hide its layer behind a relative path;
#  - no layer includes a layer above it, and the engine includes no Qt;
#  - the engine's ground floor, calendar-store/core/, includes no other engine
#    folder.
# Tests, benchmarks and fuzz targets may include anything. Prints every
# offending line and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(calendar-store platform dialogs user-app manager-app)
directive='#[[:space:]]*include[[:space:]]*'
include="^[[:space:]]*$directive"

# Offending include lines among the C++ sources of a folder.
offenders() {
    local folder="$1" pattern="$2"
    grep -rnE --include='*.h' --include='*.cpp' "$include$pattern" "$folder" || true
}

found=0
report() {
    local rule="$1" lines="$2"
    [ -z "$lines" ] && return
    echo "$rule:"
    echo "$lines" | sed 's/^/  /'
    found=1
}

top_folders="$(IFS='|'; echo "${layers[*]}")|tests|bench|fuzz"
for folder in "${layers[@]}" tests bench fuzz; do
    report "Includes that do not name their folder from the top of the tree" \
        "$(offenders "$folder" '"' | grep -vE "$directive\"($top_folders)/" || true)"
done

for ((i = 0; i < ${#layers[@]} - 1; i++)); do
    higher="$(IFS='|'; echo "${layers[*]:i+1}")"
    report "Includes of a higher layer in ${layers[i]}/" \
        "$(offenders "${layers[i]}" "[\"<]($higher)/")"
done
report "Qt in the engine" "$(offenders calendar-store '<Q')"

report "Includes of another engine folder in the engine's ground floor calendar-store/core/" \
    "$(offenders calendar-store/core '"calendar-store/' | grep -vE "$directive\"calendar-store/core/" || true)"

exit "$found"
