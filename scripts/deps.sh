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
    # One line says what comes; apt's own progress goes to a log, shown only
    # if the install fails. Other apt runs may hold the lock: wait for it.
    echo "installing with apt-get (output in build/apt.log): ${missing[*]}"
    mkdir -p build
    local log=build/apt.log
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
    local try
    for try in 1 2 3; do
        "${apt[@]}" update >"$log" 2>&1 && break
        [ "$try" -eq 3 ] || sleep 10
    done
    if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
        cat "$log" >&2
        echo "installing ${missing[*]} failed; apt's output is above and in $log" >&2
        return 1
    fi
}

# What building the program and its tests needs (python3 runs a PNG decoder of the tests).
CURVANEL_BUILD_PACKAGES=(cmake make g++ libsdl2-dev libgtest-dev zlib1g-dev libpng-dev libx11-dev libxtst-dev python3)
# The console font that CFont's glyphs were converted from, which the tests of text read.
CURVANEL_BUILD_PACKAGES+=(console-setup-linux)
# The header-only libraries (cmake/HeaderLibraries.cmake): maths, OBJ models, TGA and other pictures.
CURVANEL_HEADER_PACKAGES=(libglm-dev libtinyobjloader-dev libstb-dev)
CURVANEL_BUILD_PACKAGES+=("${CURVANEL_HEADER_PACKAGES[@]}")
# What running it on a virtual display needs: the X server and Mesa's software GL.
CURVANEL_DISPLAY_PACKAGES=(xvfb xauth libgl1-mesa-dri)
# What the Wayland end-to-end tests need: a headless compositor, its
# screenshot tool, and Mesa's EGL and GLES for SDL's GL renderers there (sway
# runs as "nobody" through util-linux's setpriv, which every system has).
CURVANEL_WAYLAND_PACKAGES=(sway grim libegl1 libegl-mesa0 libgles2)
# The benchmarks' library, the peers they compare with, the plotting tool for
# their report, and valgrind for its instruction counts.
CURVANEL_BENCH_PACKAGES=(libbenchmark-dev libcairo2-dev libpixman-1-dev pkg-config gnuplot-nox valgrind)
# clang with its runtimes, for libFuzzer.
CURVANEL_FUZZ_PACKAGES=(clang libclang-rt-dev)
# The formatter and the linter.
CURVANEL_CHECK_PACKAGES=(clang-format clang-tidy)
# What building and checking the Debian packages needs beyond the build: the
# library dependency finder, the file-type probe CPack uses, the linters, and
# Doxygen for the API reference.
CURVANEL_PACKAGING_PACKAGES=(dpkg-dev file lintian appstream desktop-file-utils doxygen)
# What cross-building for Windows needs: the mingw-w64 toolchain, zlib (libpng is built on it) and
# GoogleTest's sources for the tests, dpkg-source for SDL's source package.
CURVANEL_WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev libsdl2-dev)
CURVANEL_WINDOWS_PACKAGES+=(console-setup-linux "${CURVANEL_HEADER_PACKAGES[@]}")
# The kit's: libpng's copyright file, and Doxygen and Python for its API reference.
CURVANEL_WINDOWS_PACKAGES+=(libpng-dev doxygen python3)
# What running the Windows build's tests needs beyond the Linux tests' packages.
CURVANEL_WINDOWS_TEST_PACKAGES=(wine wine64)
# What the browser build needs beyond the build packages: the compiler, and
# dpkg-source to unpack the source packages built for it.
CURVANEL_WEB_PACKAGES=(emscripten dpkg-dev googletest)
CURVANEL_WEB_PACKAGES+=(console-setup-linux "${CURVANEL_HEADER_PACKAGES[@]}")
# What the page's tests need: the browser, and Node.js to drive it.
CURVANEL_BROWSER_PACKAGES=(chromium nodejs)

# Exports the compiler and linker flags Debian builds its own packages with,
# all hardening included, for the packages presets; with an architecture
# (arm64), those for that architecture's packages.
curvanel_deb_flags() {
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    local host=()
    if [ -n "${1:-}" ]; then
        host=(env "DEB_HOST_ARCH=$1")
    fi
    CURVANEL_DEB_CXXFLAGS="$("${host[@]}" dpkg-buildflags --get CPPFLAGS) $("${host[@]}" dpkg-buildflags --get CXXFLAGS)"
    CURVANEL_DEB_LDFLAGS=$("${host[@]}" dpkg-buildflags --get LDFLAGS)
    export CURVANEL_DEB_CXXFLAGS CURVANEL_DEB_LDFLAGS
}
# curvanel_cross_packages ARCH: prints what a build for the Debian
# architecture ARCH needs on the build machine: Debian's cross compiler for
# it, qemu-user, which runs its programs (no binfmt needed), mmdebstrap, which
# assembles its sysroot, and dpkg-dev, whose dpkg-architecture names the
# compiler: it is installed first when it is missing.
curvanel_cross_packages() {
    command -v dpkg-architecture >/dev/null || curvanel_install dpkg-dev >&2 || return 1
    echo "g++-$(dpkg-architecture -a"$1" -qDEB_HOST_GNU_TYPE 2>/dev/null | tr _ -)" qemu-user mmdebstrap dpkg-dev
}
# What a cross build's sysroot holds, from Debian's packages for the target:
# the libraries to build against, and what SDL loads at run time on X11 and
# Wayland (Mesa's software GL and EGL), and GLM's headers for the camera
# example, which the packages' trees build against the sysroot.
CURVANEL_SYSROOT_PACKAGES=(libc6-dev libstdc++-12-dev libsdl2-dev libgtest-dev zlib1g-dev libpng-dev libglm-dev
    libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libgles2)
