# Debian packages the game needs, and the check that installs them. Sourced by play and test.
HEXMERGE_BUILD_PACKAGES="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libsdl2-mixer-dev fonts-dejavu-core libsqlite3-dev libpugixml-dev nlohmann-json3-dev libpcre2-dev
  libcurl4-openssl-dev libpixman-1-dev libsodium-dev libcpp-httplib-dev libssl-dev libpq-dev"
HEXMERGE_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev libcpp-httplib-dev sqlite3
  default-jdk-headless chromium chromium-driver python3-selenium lld python3 munge slurm-wlm postgresql openssl curl"

# Installs what is missing with apt-get when root; otherwise prints the line to run and fails.
hexmerge_install() {
    local missing=""
    for p in $*; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get install -y --no-install-recommends $missing || { apt-get update && apt-get install -y --no-install-recommends $missing; }
    else
        echo "Missing Debian packages. Run this, then try again:"
        echo "  sudo apt-get install -y$missing"
        return 1
    fi
}

# Configures the build folder with extra CMake flags: once, and again whenever the flags change.
# The scripts' builds are test builds (HEXMERGE_TEST_BUILD: the tests move the endpoints); a
# release is configured without it.
hexmerge_configure() {
    local dir="$1"; shift
    set -- -DHEXMERGE_TEST_BUILD=ON "$@"
    local root; root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    local flags="$*"
    if [ -f "$dir/build.ninja" ] && [ "$(cat "$dir/.hexmerge-flags" 2>/dev/null)" = "$flags" ]; then
        return 0
    fi
    # A folder CI built with -Werror builds without it again unless the flags ask for it.
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEXMERGE_WERROR=OFF "$@"
    printf '%s' "$flags" > "$dir/.hexmerge-flags"
}
