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
    # Other installs may hold apt's locks for a while: wait for them.
    local lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${lock[@]}" update -qq || { sleep 10 && "${sudo[@]}" apt-get "${lock[@]}" update -qq; }
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the program and its tests needs.
CURVANEL_BUILD_PACKAGES=(cmake make g++ libsdl2-dev libgtest-dev zlib1g-dev libx11-dev)
# What running it on a virtual display needs: the X server and Mesa's software GL.
CURVANEL_DISPLAY_PACKAGES=(xvfb xauth libgl1-mesa-dri)
# What the checks beyond the tests need: Google Benchmark, the formatter, the
# linter, and clang with its runtimes for the fuzzer.
CURVANEL_CHECK_PACKAGES=(libbenchmark-dev clang-format clang-tidy clang libclang-rt-dev)
# What cross-building for Windows needs: the mingw-w64 toolchain, zlib and
# GoogleTest's sources for the tests, dpkg-source for SDL's source package, zip.
CURVANEL_WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev zip libsdl2-dev)
# What running the Windows build's tests needs beyond the Linux tests' packages.
CURVANEL_WINDOWS_TEST_PACKAGES=(wine wine64)
