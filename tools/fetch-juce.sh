#!/usr/bin/env bash
# Fetches the JUCE source tree from Debian's trixie source package through a
# private apt configuration, leaving the system's own apt setup untouched.
# Usage: tools/fetch-juce.sh DEST_DIR   (prints the unpacked tree's path)
set -euo pipefail

wanted_version="8.0.6"
dest=$(realpath -m "${1:?destination folder}")
tree="$dest/juce-$wanted_version"

if [ -f "$tree/CMakeLists.txt" ]; then
    echo "$tree"
    exit 0
fi

mirror_from_system_sources() {
    local uri
    uri=$(grep -hE '^[[:space:]]*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null \
          | awk '{print $2}' | grep -E '/debian/?$' | head -n 1 || true)
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list \
              | awk '{for (i = 2; i <= NF; ++i) if ($i ~ /^[a-z]+:\/\//) { print $i; exit }}' \
              | grep -E '/debian/?$' | head -n 1 || true)
    fi
    [ -n "$uri" ] || { echo "no Debian mirror found in the system's apt sources" >&2; exit 1; }
    echo "${uri%/}"
}

apt_root="$dest/apt"
mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/sources.list.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $(mirror_from_system_sources) trixie main" > "$apt_root/sources.list"

apt_options=(
    -o "Dir::Etc::SourceList=$apt_root/sources.list"
    -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::Cache=$apt_root/cache"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
)

apt-get "${apt_options[@]}" update >&2
work="$dest/download"
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt-get "${apt_options[@]}" source --download-only "juce=$wanted_version*" >&2 \
    || apt-get "${apt_options[@]}" source --download-only juce >&2)
(cd "$work" && dpkg-source --no-check -x ./*.dsc unpacked >&2)

version=$(grep -m1 -E '^project\(JUCE VERSION' "$work/unpacked/CMakeLists.txt" | grep -oE '[0-9]+\.[0-9]+\.[0-9]+')
if [ "$version" != "$wanted_version" ]; then
    echo "expected JUCE $wanted_version, the source package holds $version" >&2
    exit 1
fi
rm -rf "$tree"
mv "$work/unpacked" "$tree"
rm -rf "$work"
echo "$tree"
