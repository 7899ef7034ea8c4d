# Installs the Debian packages this project needs that are missing, and says
# which. Sourced by run.sh and test.sh; takes the package names as arguments.

curvanel_install() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "missing packages: ${missing[*]}; install them with your package manager" >&2
        return 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "missing packages: ${missing[*]}; run this as root or install sudo" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "installing: ${missing[*]}"
    # Other builds may be installing at the same time: wait for their locks.
    local try
    for try in 1 2 3 4 5 6; do
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq && break
        [ "$try" -lt 6 ] || return 1
        sleep 10
    done
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# What building the program and its tests needs.
CURVANEL_BUILD_PACKAGES=(cmake make g++ libsdl2-dev libgtest-dev zlib1g-dev libx11-dev)
# What running it on a virtual display needs: the X server and Mesa's software GL.
CURVANEL_DISPLAY_PACKAGES=(xvfb xauth libgl1-mesa-dri)
# What the checks beyond the tests need: Google Benchmark, the formatter, the
# linter, and clang with its runtimes for the fuzzer.
CURVANEL_CHECK_PACKAGES=(libbenchmark-dev clang-format clang-tidy clang libclang-rt-dev)
# What the browser build needs beyond the build packages: the compiler, and
# dpkg-source to unpack SDL's source package.
CURVANEL_WEB_PACKAGES=(emscripten dpkg-dev)
# What the page's tests need: the browser, and Node.js to drive it.
CURVANEL_BROWSER_PACKAGES=(chromium nodejs)
