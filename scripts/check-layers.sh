#!/usr/bin/env bash
# Proves the layering from the includes alone:
#  - every quoted include names its folder from the top of the tree, so that
#    no include can hide its layer behind a relative path;
#  - no layer includes a layer above it, and the engine includes no Qt;
#  - the two programs stand side by side on the shared application: the user
#    program and the manager never include each other;
#  - the engine's ground floor, calendar-store/core/, includes no other engine
#    folder.
# Tests, benchmarks and fuzz targets may include anything. Prints every
# offending line and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(calendar-store platform dialogs shared-app)
programs=(user-app manager-app)
directive='#[[:space:]]*include[[:space:]]*'
include="^[[:space:]]*$directive"

# Offending include lines among the C++ sources of a folder.
offenders() {
    local folder="$1" pattern="$2"
    grep -rnE --include='*.h' --include='*.cpp' "$include$pattern" "$folder" || true
}

# Folder names joined by "|", for an alternative in a pattern.
alternatives() {
    local IFS='|'
    echo "$*"
}

found=0
report() {
    local rule="$1" lines="$2"
    [ -z "$lines" ] && return
    echo "$rule:"
    echo "$lines" | sed 's/^/  /'
    found=1
}

top_folders="$(alternatives "${layers[@]}" "${programs[@]}" tests bench fuzz)"
for folder in "${layers[@]}" "${programs[@]}" tests bench fuzz; do
    report "Includes that do not name their folder from the top of the tree" \
        "$(offenders "$folder" '"' | grep -vE "$directive\"($top_folders)/" || true)"
done

for ((i = 0; i < ${#layers[@]}; i++)); do
    higher="$(alternatives "${layers[@]:i+1}" "${programs[@]}")"
    report "Includes of a higher layer in ${layers[i]}/" \
        "$(offenders "${layers[i]}" "[\"<]($higher)/")"
done
for program in "${programs[@]}"; do
    for other in "${programs[@]}"; do
        [ "$program" = "$other" ] && continue
        report "Includes of the other program in $program/" \
            "$(offenders "$program" "[\"<]$other/")"
    done
done
report "Qt in the engine" "$(offenders calendar-store '<Q')"

report "Includes of another engine folder in the engine's ground floor calendar-store/core/" \
    "$(offenders calendar-store/core '"calendar-store/' | grep -vE "$directive\"calendar-store/core/" || true)"

exit "$found"
