# Fetches and unpacks Debian's source packages, the same versions as the
# installed binary packages (SDL's for Windows and the browser, zlib's for the
# browser), for the builds for other targets, and keeps those builds in the
# cache. Sourced by prefixes.sh; the system's apt configuration is left alone:
# the deb-src entries are derived from its own sources into a private apt
# state folder.

# Prints the project's cache folder, where heavy builds for other targets live.
curvanel_cache_dir() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/curvanel"
}

# curvanel_cached PREFIX FINGERPRINT COMMAND...: runs COMMAND, which installs
# a build into PREFIX, unless PREFIX already holds a complete one made with the
# same FINGERPRINT. The marker is written last, so an interrupted build is
# never reused, and a lock lets one of two callers build while the other waits.
curvanel_cached() {
    local prefix=$1 fingerprint=$2
    shift 2
    local lock
    mkdir -p "$(dirname "$prefix")"
    exec {lock}>"$prefix.lock"
    flock "$lock"
    if [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/.complete")" = "$fingerprint" ]; then
        exec {lock}>&-
        return 0
    fi
    rm -rf "$prefix"
    if ! "$@"; then
        exec {lock}>&-
        return 1
    fi
    echo "$fingerprint" >"$prefix/.complete"
    exec {lock}>&-
}

# curvanel_upstream_version PACKAGE: prints the upstream version of an
# installed package, such as 2.26.5 for libsdl2-dev 2.26.5+dfsg-1.
curvanel_upstream_version() {
    local version
    version=$(dpkg-query -W -f='${Version}' "$1")
    version=${version#*:}
    version=${version%%[+-]*}
    echo "${version%.dfsg}"
}

# Prints the upstream version of the installed SDL, such as 2.26.5.
curvanel_sdl_version() {
    curvanel_upstream_version libsdl2-dev
}

# curvanel_sdl_source: prints the folder holding SDL's unpacked source,
# fetching it into the cache first when it is not there yet.
curvanel_sdl_source() {
    curvanel_debian_source libsdl2-dev "SDL2-$(curvanel_sdl_version)"
}

# curvanel_debian_source PACKAGE NAME [SUITE]: prints the folder holding the
# unpacked source package of the installed binary PACKAGE, at the same version
# (or, with SUITE, the version of that suite, such as the release's own when
# an update's source is not served), fetched into the cache as src/NAME first
# when it is not there yet.
curvanel_debian_source() {
    local binary=$1 name=$2 suite=${3:-}
    local cache source_package package_version dest state
    cache=$(curvanel_cache_dir)
    dest="$cache/src/$name"
    mkdir -p "$cache/src"
    # Builds for two targets may ask at the same time; one fetches.
    local lock
    exec {lock}>"$cache/src/.lock"
    flock "$lock"
    if [ -f "$dest/.complete" ]; then
        exec {lock}>&-
        echo "$dest"
        return 0
    fi
    source_package=$(dpkg-query -W -f='${source:Package}' "$binary")
    package_version=$(dpkg-query -W -f='${source:Version}' "$binary")
    state=$(mktemp -d)
    mkdir -p "$state/lists/partial" "$state/archives/partial" "$state/sources.list.d" "$state/fetch"
    # The system's own entries, turned into source entries.
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$state/sources.list"
    else
        : >"$state/sources.list"
    fi
    local f
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        case "$f" in
        *.list) sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$state/sources.list.d/$(basename "$f")" ;;
        *.sources) sed 's/^Types:.*/Types: deb-src/' "$f" >"$state/sources.list.d/$(basename "$f")" ;;
        esac
    done
    local apt=(apt-get -q -o "Dir::Etc::SourceList=$state/sources.list" -o "Dir::Etc::SourceParts=$state/sources.list.d"
        -o "Dir::State=$state" -o "Dir::State::Lists=$state/lists" -o "Dir::State::status=/var/lib/dpkg/status"
        -o "Dir::Cache=$state" -o "Dir::Cache::Archives=$state/archives")
    local request="$source_package=$package_version"
    [ -z "$suite" ] || request="$source_package/$suite"
    echo "fetching the source package $request (log in $state/apt.log)" >&2
    if ! { "${apt[@]}" update && (cd "$state/fetch" && "${apt[@]}" source --download-only "$request"); } \
        >"$state/apt.log" 2>&1; then
        cat "$state/apt.log" >&2
        echo "could not fetch the source package $source_package" >&2
        exec {lock}>&-
        return 1
    fi
    rm -rf "$dest"
    if ! dpkg-source --no-check -x "$state/fetch/${source_package}_"*.dsc "$dest" >>"$state/apt.log" 2>&1; then
        cat "$state/apt.log" >&2
        echo "could not unpack the source package $source_package" >&2
        exec {lock}>&-
        return 1
    fi
    touch "$dest/.complete"
    # dpkg-source leaves a copy of the upstream tarball beside the folder.
    rm -rf "$state" "$cache/src/${source_package}_"*.orig.tar.*
    exec {lock}>&-
    echo "$dest"
}
