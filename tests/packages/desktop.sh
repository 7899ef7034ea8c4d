#!/usr/bin/env bash
# desktop.sh DEB ROOT: unpacks the program's package into ROOT and validates
# its desktop entry and its AppStream metainfo, whose tree check also follows
# the launchable to the desktop entry and its icon.
set -euo pipefail
deb=$1
root=$2
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "desktop-file-validate: no complaint"
appstreamcli validate-tree --no-net --pedantic "$root"
