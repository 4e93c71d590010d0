#!/usr/bin/env bash
# Installs the Debian 12 packages that Velkorin needs, using sudo only when
# not run as root (a container or a new server has no sudo).
#   install-deps.sh run    what building and running the program needs, and
#                          what building its Debian package needs (README,
#                          "Install it": cpack reads the libraries' packages
#                          with file and dpkg-shlibdeps)
#   install-deps.sh test   that, plus the test suite's libraries and tools and
#                          the inputs of the data generators (npm packages
#                          included), and Zinnia with its model for the
#                          handwriting benchmarks to measure against
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-run}
case $what in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

# apt-get never asks (DEBIAN_FRONTEND, passed through sudo, which resets the
# environment) and waits up to ten minutes for another apt to finish.
export DEBIAN_FRONTEND=noninteractive
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo > /dev/null; then sudo DEBIAN_FRONTEND=noninteractive "$@"
  else echo "install-deps.sh: run this as root or install sudo" >&2; exit 1
  fi
}

# One package a line, so that additions stay readable.
run_packages=(
  ca-certificates
  cmake
  ninja-build
  g++
  pkg-config
  qt6-base-dev
  qt6-qpa-plugins
  libicu-dev
  libsqlite3-dev
  file
  dpkg-dev
  qt6-translations-l10n
  fonts-noto-cjk
  fonts-wqy-microhei
  fonts-arphic-uming
  fonts-arphic-ukai
  fonts-babelstone-han
)
test_packages=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  python3
  rime-data-stroke
  unicode-data
  desktop-file-utils
  appstream
  locales
  libc-l10n
  man-db
  qpdf
  poppler-utils
  xvfb
  libzinnia-dev
  tegaki-zinnia-simplified-chinese
)

packages=("${run_packages[@]}")
[ "$what" = test ] && packages+=("${test_packages[@]}")

apt=(apt-get -o DPkg::Lock::Timeout=600)
as_root "${apt[@]}" update
as_root "${apt[@]}" install -y --no-install-recommends "${packages[@]}"
if [ "$what" = test ]; then
  # Machines that carry their own Node.js (which conflicts with Debian's npm) use theirs.
  command -v npm > /dev/null || as_root "${apt[@]}" install -y --no-install-recommends nodejs npm
  bash tools/install-inputs.sh
fi
