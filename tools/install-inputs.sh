#!/usr/bin/env bash
# Installs the one stroke-table input that Debian does not package: the npm
# package cnchar-order at its pinned version, unpacked into
# tools/node_modules/cnchar-order (ignored by git). Only that package's
# tarball is fetched; its dependencies are not needed and not installed.
# The Debian inputs come from apt:
#   apt-get install rime-data-stroke unicode-data nodejs npm python3
set -euo pipefail

package=cnchar-order
version=3.2.6
# SHA-1 of cnchar-order-3.2.6.tgz as published on the npm registry.
tarball_sha1=9d5accc89aed898186c8e5a2d9afb13a2302f96c

tools_dir="$(cd "$(dirname "$0")" && pwd)"
target="$tools_dir/node_modules/$package"

if [ -f "$target/package.json" ] &&
   grep -q "\"version\": \"$version\"" "$target/package.json"; then
    echo "$package@$version is already in $target"
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tgz="$work/$package-$version.tgz"
if [ ! -f "$tgz" ]; then
    echo "npm pack did not produce $tgz" >&2
    exit 1
fi
actual="$(sha1sum "$tgz" | cut -d' ' -f1)"
if [ "$actual" != "$tarball_sha1" ]; then
    echo "$tgz: SHA-1 $actual, expected $tarball_sha1" >&2
    exit 1
fi

rm -rf "$target"
mkdir -p "$target"
tar -xzf "$tgz" -C "$target" --strip-components=1
echo "installed $package@$version in $target"
