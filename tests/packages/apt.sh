#!/usr/bin/env bash
# apt.sh install DEB...: installs the packages with apt-get, which brings in
#   what they depend on, and checks that `curvanel` on PATH is the installed one.
# apt.sh purge DEB...: purges whichever of these packages is installed, then
#   checks that none of their files is left.
# Through sudo when not root. Other apt runs may hold the lock: it waits.
set -euo pipefail
mode=$1
shift
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo -n)
fi
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

case $mode in
install)
    "${apt[@]}" install -y --no-install-recommends "$@"
    dpkg-query -W curvanel curvanel-dev
    binary=$(command -v curvanel)
    if [ "$binary" != /usr/bin/curvanel ]; then
        echo "curvanel on PATH is $binary, not /usr/bin/curvanel"
        exit 1
    fi
    ;;
purge)
    installed=()
    for deb in "$@"; do
        name=$(dpkg-deb -f "$deb" Package)
        if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
            installed+=("$name")
        fi
    done
    if [ ${#installed[@]} -gt 0 ]; then
        "${apt[@]}" purge -y "${installed[@]}"
    fi
    left=$(for deb in "$@"; do dpkg-deb -c "$deb"; done |
        awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' |
        while read -r path; do if [ -e "$path" ]; then echo "$path"; fi; done)
    if [ -n "$left" ]; then
        echo "left behind after the purge: $left"
        exit 1
    fi
    echo "purged ${installed[*]:-nothing}; none of the packages' files is left"
    ;;
*)
    echo "usage: apt.sh install|purge DEB..." >&2
    exit 2
    ;;
esac
