#!/usr/bin/env bash
# Makes the framework tree that every build compiles: a copy of the fetched JUCE
# sources with the fixes in tools/juce-patches/ applied in name order. The copy is
# made again whenever the patches change; the fetched tree stays pristine.
# Usage: tools/patch-juce.sh DEST_DIR   (prints the patched tree's path)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dest=$(realpath -m "${1:?destination folder}")
pristine=$("$root/tools/fetch-juce.sh" "$dest")
patched="$pristine-patched"
stamp="$patched/.zrx-patches"

mapfile -t patches < <(find "$root/tools/juce-patches" -name '*.patch' | sort)
wanted=$(cat /dev/null "${patches[@]}" | sha256sum | cut -d' ' -f1)

# Flavours configure side by side: one of them patches, the others wait for it.
exec 9>"$dest/patch.lock"
flock 9
if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    rm -rf "$patched" "$patched.partial"
    # A plain copy gives every file a new time, so builds recompile what a
    # changed or removed patch touched.
    cp -R "$pristine" "$patched.partial"
    for patch_file in "${patches[@]}"; do
        patch --quiet --forward --strip=1 --directory="$patched.partial" < "$patch_file" >&2
    done
    echo "$wanted" > "$patched.partial/.zrx-patches"
    mv "$patched.partial" "$patched"
fi
echo "$patched"
