# fields.sh ARCH ADMINDIR PROGRAM_DEB DEV_DEB: both packages are for ARCH, and
# every dependency of the program's package is a package of ARCH's own
# libraries in the sysroot's dpkg database (ADMINDIR), among them SDL's and
# the C library's, with the lowest version their shlibs or symbols files ask.
set -euo pipefail
arch=$1 admindir=$2 program=$3 dev=$4
status=0
for deb in "$program" "$dev"; do
    found=$(dpkg-deb -f "$deb" Architecture)
    if [ "$found" != "$arch" ]; then
        echo "$(basename "$deb"): Architecture is '$found', not '$arch'" >&2
        status=1
    fi
done
depends=$(dpkg-deb -f "$program" Depends)
echo "Depends: $depends"
for wanted in libc6 libsdl2-2.0-0; do
    if ! grep -Eq "(^|, )$wanted \(>= [^)]+\)(,|$)" <<<"$depends"; then
        echo "the program's package does not depend on $wanted with a version" >&2
        status=1
    fi
done
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
    name=$(awk '{print $1}' <<<"$entry")
    found=$(dpkg-query --admindir="$admindir" -W -f='${Architecture}' "$name" 2>/dev/null || true)
    if [ "$found" != "$arch" ]; then
        echo "dependency $name is no $arch package of the sysroot (its architecture: '${found:-none}')" >&2
        status=1
    fi
done
exit "$status"
