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
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the program and its tests needs.
CURVANEL_BUILD_PACKAGES=(cmake make g++ libsdl2-dev libgtest-dev zlib1g-dev libx11-dev)
# What running it on a virtual display needs: the X server and Mesa's software GL.
CURVANEL_DISPLAY_PACKAGES=(xvfb xauth libgl1-mesa-dri)
# What the flood tests and the close stress script need: XTEST's client library, and bc.
CURVANEL_FLOOD_PACKAGES=(libxtst-dev bc)
# What the checks beyond the tests need: Google Benchmark, the formatter, the
# linter, and clang with its runtimes for the fuzzer.
CURVANEL_CHECK_PACKAGES=(libbenchmark-dev clang-format clang-tidy clang libclang-rt-dev)
