#!/usr/bin/env bash
# Builds Velkorin for 64-bit Windows on Debian 12, from Debian's own packages:
# the mingw-w64 cross compilers, and ICU and qtbase cross-built from Debian's
# source packages into a cache folder outside the checkout (kept between runs,
# keyed by the source packages' versions). Then velkorin.exe,
# velkorin-rows.exe, the test programs and the installer velkorin-setup.exe.
#
#   bash tools/windows/build.sh              toolchain (once), programs, installer
#   bash tools/windows/build.sh --test       that, then the tests under Wine
#   bash tools/windows/build.sh --toolchain  only the cached toolchain
#   bash tools/windows/build.sh --core [--test]
#                     without Qt: velkorin-rows.exe and the core's tests only
#   --if-cached       do nothing (but say so) when the toolchain is not cached:
#                     building it takes longer than CI's budget allows
#
# VELKORIN_WINDOWS_CACHE  the cache folder (default ~/.cache/velkorin-windows)
# VELKORIN_WINDOWS_JOBS   parallel build jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

# The source packages, pinned; apt checks them against Debian's signed indexes.
ICU_VERSION=72.1-3+deb12u1
QT_VERSION=6.4.2+dfsg-10

mode=all
run_tests=no
if_cached=no
for arg in "$@"; do
  case $arg in
    --test) run_tests=yes ;;
    --if-cached) if_cached=yes ;;
    --toolchain) mode=toolchain ;;
    --core) mode=core ;;
    *) echo "usage: $0 [--test] [--if-cached] [--toolchain | --core]" >&2; exit 2 ;;
  esac
done

cache=${VELKORIN_WINDOWS_CACHE:-$HOME/.cache/velkorin-windows}
# QT_OPTIONS names the set of configure options below: a toolchain built with
# other options is another folder of the cache.
QT_OPTIONS=nodw
toolchain=$cache/icu-${ICU_VERSION}_qt-${QT_VERSION}_${QT_OPTIONS}
work=$toolchain/work        # sources and build folders of the toolchain
stamps=$toolchain/stamps    # one file per finished part
icu_prefix=$toolchain/icu
qt_prefix=$toolchain/qt
gtest_prefix=$toolchain/googletest
jobs=${VELKORIN_WINDOWS_JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
toolchain_file=$root/tools/windows/mingw-w64.cmake
build=$root/build-windows

say() { printf '[windows] %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo > /dev/null; then sudo "$@"
  else echo "build.sh: run this as root or install sudo" >&2; exit 1
  fi
}

# --- The cross tools, from Debian ------------------------------------------
# ICU's cross build configures a native build first (g++, make); icoutils
# reads the programs' resources in the tests.
packages=(
  g++-mingw-w64-x86-64-posix
  g++
  make
  icu-devtools
  wine
  wine64
  nsis
  xvfb
  dpkg-dev
  perl
  python3
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-base-dev-tools
  libicu-dev
  googletest
  poppler-utils
  imagemagick
  librsvg2-bin
  xdotool
  xclip
  locales
  fonts-arphic-ukai
  tcl
  icoutils
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2> /dev/null | grep -q '^install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update
  as_root apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
}

# --- Debian's source packages, through a private deb-src list ----------------
# The system's own apt sources stay untouched: apt-get with the lists in the
# folder $1 (made on first use) and the other arguments.
private_apt() {
  local apt_dir=$1; shift
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d"
  cat > "$apt_dir/sources.list.d/debian-src.sources" << 'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State::Lists="$apt_dir/lists" "$@"
}

fetch_sources() {
  [ -e "$stamps/sources" ] && return
  mkdir -p "$stamps"
  say "fetching icu $ICU_VERSION and qt6-base $QT_VERSION"
  private_apt "$work/apt" update
  (cd "$work" && private_apt "$work/apt" source --download-only \
    "icu=$ICU_VERSION" "qt6-base=$QT_VERSION")
  rm -rf "$work/icu-src" "$work/qtbase-src"
  dpkg-source -x "$work/icu_${ICU_VERSION}.dsc" "$work/icu-src"
  dpkg-source -x "$work/qt6-base_${QT_VERSION}.dsc" "$work/qtbase-src"
  touch "$stamps/sources"
}

# --- ICU: the common library and a small data package -----------------------
# The core needs the converters for GBK (the stroke table's encoding; also
# Windows' Chinese code page) and script detection (no data). A data package
# with the converter aliases and the GBK converters is 187 KB; the whole data
# is 31 MB.
icu_data_items=(cnvalias.icu windows-936-2000.cnv ibm-1386_P100-2001.cnv)

build_icu() {
  [ -e "$stamps/icu" ] && return
  local src=$work/icu-src/source native=$work/icu-native cross=$work/icu-cross
  # ICU's cross build asks for a configured native build; the native tools
  # (icupkg, genccode) are Debian's own, of the same version (icu-devtools).
  local tools_version
  tools_version=$(dpkg-query -W -f='${Version}' icu-devtools)
  if [ "${tools_version%%-*}" != "${ICU_VERSION%%-*}" ]; then
    echo "build.sh: icu-devtools is $tools_version, the ICU sources are $ICU_VERSION" >&2; exit 1
  fi
  say "ICU: cross build"
  rm -rf "$icu_prefix"
  mkdir -p "$native" "$cross/lib" "$icu_prefix/bin" "$icu_prefix/lib"
  (cd "$native" && "$src/configure" --disable-tests --disable-samples \
     --disable-extras --disable-layoutex > configure.log \
   && make config/icucross.mk config/icucross.inc > /dev/null)
  # An interrupted build goes on where it stopped.
  (cd "$cross" && CC=$triple-gcc-posix CXX=$triple-g++-posix AR=$triple-gcc-ar-posix \
     RANLIB=$triple-gcc-ranlib-posix \
     "$src/configure" --host=$triple --with-cross-build="$native" \
       --prefix="$icu_prefix" --enable-static --disable-shared \
       --with-data-packaging=static --disable-tests --disable-samples \
       --disable-extras --disable-layoutex --disable-tools > configure.log \
   && make -j"$jobs" -C common > make.log 2>&1 && make -C common install > /dev/null)

  say "ICU: data package (${icu_data_items[*]})"
  local data=$work/icu-data major=${ICU_VERSION%%.*}
  rm -rf "$data"; mkdir -p "$data/items"
  printf '%s\n' "${icu_data_items[@]}" > "$data/items.txt"
  icupkg -d "$data/items" -x "$data/items.txt" "$src/data/in/icudt${major}l.dat"
  icupkg -tl -s "$data/items" -a "$data/items.txt" new "$data/icudt${major}l.dat"
  genccode -d "$data" "$data/icudt${major}l.dat"
  # The common library asks for the data by ICU's entry point name, which
  # genccode's C output does not take (-e only names assembly output).
  sed -i "s/\bicudt${major}l_dat\b/icudt${major}_dat/" "$data/icudt${major}l_dat.c"
  grep -q "\bicudt${major}_dat\b" "$data/icudt${major}l_dat.c" \
    || { echo "build.sh: genccode's $data/icudt${major}l_dat.c names no icudt${major}l_dat to rename to ICU's entry point icudt${major}_dat" >&2; exit 1; }
  $triple-gcc-posix -O2 -I"$icu_prefix/include" -c -o "$data/icudt.o" "$data/icudt${major}l_dat.c"
  rm -f "$icu_prefix/lib/libsicudt.a"
  $triple-gcc-ar-posix rcs "$icu_prefix/lib/libsicudt.a" "$data/icudt.o"
  touch "$stamps/icu"
}

# --- GoogleTest, from Debian's googletest sources ---------------------------
build_gtest() {
  [ -e "$stamps/googletest" ] && return
  say "GoogleTest: cross build"
  rm -rf "$work/googletest-build" "$gtest_prefix"
  cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" > "$work/googletest-configure.log"
  cmake --build "$work/googletest-build" -j "$jobs"
  cmake --install "$work/googletest-build" > /dev/null
  touch "$stamps/googletest"
}

# --- SQLite, the learners' history, from Debian's sqlite3 sources -----------
# In a cache folder of its own beside the toolchain's, whose name stays as it
# is: the amalgamation made on this machine (it takes tclsh), compiled with
# the cross compiler into a static library.
SQLITE_VERSION=3.40.1-2+deb12u2
sqlite_prefix=$cache/sqlite-$SQLITE_VERSION
build_sqlite() {
  [ -e "$sqlite_prefix/stamp" ] && return
  local sw=$sqlite_prefix/work
  rm -rf "$sqlite_prefix"
  mkdir -p "$sw" "$sqlite_prefix/include" "$sqlite_prefix/lib"
  say "SQLite: fetching sqlite3 $SQLITE_VERSION"
  private_apt "$sw/apt" update
  (cd "$sw" && private_apt "$sw/apt" source --download-only "sqlite3=$SQLITE_VERSION")
  dpkg-source -x "$sw/sqlite3_${SQLITE_VERSION}.dsc" "$sw/src"
  say "SQLite: amalgamation and cross build"
  (cd "$sw/src" && ./configure --disable-tcl > "$sw/configure.log" && make sqlite3.c sqlite3.h > "$sw/make.log")
  $triple-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -c -o "$sw/sqlite3.o" "$sw/src/sqlite3.c"
  $triple-gcc-ar-posix rcs "$sqlite_prefix/lib/libsqlite3.a" "$sw/sqlite3.o"
  cp "$sw/src/sqlite3.h" "$sqlite_prefix/include/"
  touch "$sqlite_prefix/stamp"
}

# --- qtbase: Core, Gui, Widgets, PrintSupport, Test, the windows plugin -------
# Shared libraries: the installer ships the DLLs beside the programs.
# Qt6Gui.dll builds its DirectWrite font engine and database only with
# Direct2D, which is switched off; with the "directwrite" feature on, it would
# still declare the DirectWrite font classes without their members, so that
# neither the Windows print engine nor the platform plugin links. Both
# features are switched off at configure time (-no-feature-directwrite, which
# takes directwrite3 with it): the print engine then draws such text as
# outlines, and the plugin uses the GDI font database, Qt 6.4's default. The
# sources stay as Debian ships them.
build_qt() {
  [ -e "$stamps/qt" ] && return
  echo $BASHPID > "$work/qt-build.pid"
  local src=$work/qtbase-src qt_build=$work/qt-build
  # An interrupted build goes on where it stopped (most of an hour of work);
  # only a build that was never configured whole starts afresh.
  if [ -e "$qt_build/configured" ]; then
    say "qtbase: build (going on)"
    cmake --build "$qt_build" --parallel "$jobs"
    cmake --install "$qt_build" > "$work/qt-install.log"
    touch "$stamps/qt"
    return
  fi
  say "qtbase: configure"
  rm -rf "$qt_build" "$qt_prefix"
  mkdir -p "$qt_build"
  # Debian's source leaves out the Wintab headers that tablet input needs
  # (mouse and touch remain); Direct2D, networking, SQL, XML, D-Bus and
  # OpenGL are not used by Velkorin.
  (cd "$qt_build" && "$src/configure" -prefix "$qt_prefix" -release -shared \
     -qt-host-path /usr -xplatform win32-g++ -nomake tests -nomake examples \
     -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent \
     -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite \
     -no-dbus -no-opengl -no-icu -no-zstd -qt-zlib -qt-libpng -qt-libjpeg \
     -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
     -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
     -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  touch "$qt_build/configured"
  say "qtbase: build"
  cmake --build "$qt_build" --parallel "$jobs"
  cmake --install "$qt_build" > "$work/qt-install.log"
  touch "$stamps/qt"
}

# The whole toolchain; with "core", ICU and GoogleTest only.
build_toolchain() {
  if [ -e "$stamps/qt" ] && [ -e "$stamps/icu" ] && [ -e "$stamps/googletest" ]; then
    say "toolchain: cached in $toolchain"
    return
  fi
  if [ "${1:-}" = core ]; then
    mkdir -p "$work" "$stamps"
    fetch_sources
    build_icu
    build_gtest
    return
  fi
  local start=$SECONDS
  mkdir -p "$work" "$stamps"
  fetch_sources
  # Qt is the long part: it builds beside ICU and GoogleTest.
  # An earlier run's qtbase build that is still going on is waited for.
  local qt_pid=
  if [ -e "$work/qt-build.pid" ] && kill -0 "$(cat "$work/qt-build.pid")" 2> /dev/null; then
    qt_pid=$(cat "$work/qt-build.pid")
  else
    build_qt > "$work/qt-build.log" 2>&1 &
    qt_pid=$!
  fi
  build_icu
  build_gtest
  say "toolchain: waiting for qtbase (log: $work/qt-build.log)"
  while kill -0 "$qt_pid" 2> /dev/null; do sleep 10; done
  if [ ! -e "$stamps/qt" ]; then
    tail -40 "$work/qt-build.log" >&2
    echo "build.sh: the qtbase build failed (log: $work/qt-build.log)" >&2
    exit 1
  fi
  say "toolchain: built in $(( (SECONDS - start) / 60 )) minutes into $toolchain"
}

# --- Velkorin for Windows ---------------------------------------------------
# The compiler's runtime folders, asked of the compiler once it is installed.
runtime_dir= winpthread_dir=
find_runtime() {
  runtime_dir=$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")
  winpthread_dir=$(dirname "$($triple-g++-posix -print-file-name=libwinpthread-1.dll)")
  [ -e "$runtime_dir/libstdc++-6.dll" ] && [ -e "$winpthread_dir/libwinpthread-1.dll" ] \
    || { echo "build.sh: $triple-g++-posix names no libstdc++-6.dll or libwinpthread-1.dll" >&2; exit 1; }
}

build_programs() {
  local window=ON launcher=()
  [ "$mode" = core ] && window=OFF
  command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  say "programs: configure and build in $build"
  cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix;$icu_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DICU_ROOT="$icu_prefix" -DICU_INCLUDE_DIR="$icu_prefix/include" \
    -DICU_UC_LIBRARY_RELEASE="$icu_prefix/lib/libsicuuc.a" \
    -DICU_DATA_LIBRARY_RELEASE="$icu_prefix/lib/libsicudt.a" \
    -DSQLite3_INCLUDE_DIR="$sqlite_prefix/include" -DSQLite3_LIBRARY="$sqlite_prefix/lib/libsqlite3.a" \
    -DVELKORIN_BUILD_WINDOW=$window -DVELKORIN_BUILD_BENCH=OFF > "$build-configure.log" \
    || { cat "$build-configure.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs"
}

# The installed folder: the programs, data and licences (cmake --install),
# Qt's runtime with the plugins the window loads, the C++ runtime, and the
# licences of what is linked in.
stage_files() {
  local stage=$build/stage
  rm -rf "$stage"
  cmake --install "$build" --prefix "$stage" > /dev/null
  [ "$mode" = core ] && return
  cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets,PrintSupport}.dll "$stage/"
  mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats" "$stage/translations"
  cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  cp "$qt_prefix/plugins/imageformats/qico.dll" "$stage/imageformats/"
  # Qt's own texts in Chinese (the .qm files do not depend on the system).
  cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
  printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' > "$stage/qt.conf"
  cp "$runtime_dir/libstdc++-6.dll" "$runtime_dir/libgcc_s_seh-1.dll" "$winpthread_dir/libwinpthread-1.dll" "$stage/"
  cp "$work/icu-src/debian/copyright" "$stage/licenses/ICU-copyright.txt"
  cp "$work/qtbase-src/debian/copyright" "$stage/licenses/Qt-copyright.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/GCC-runtime-copyright.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/mingw-w64-copyright.txt"
  # The 楷体 of the practice sheets: Windows has one only with its Chinese
  # fonts, so the program takes this one from beside itself.
  mkdir -p "$stage/fonts"
  cp /usr/share/fonts/truetype/arphic/ukai.ttc "$stage/fonts/"
  cp /usr/share/doc/fonts-arphic-ukai/copyright "$stage/licenses/AR-PL-UKai-copyright.txt"
  strip_files "$stage"
}

# The shipped programs and DLLs without their symbols: the installer is about
# half as large (libstdc++-6.dll alone 23.7 MB against 2 MB). The exported
# names stay, which the DLLs and Qt's plugins are found by.
strip_files() {
  find "$1" -type f \( -name '*.exe' -o -name '*.dll' \) -print0 | xargs -0 $triple-strip --strip-unneeded
}

# velkorin-setup.exe: the staged folder, file by file.
make_installer() {
  local stage=$build/stage nsh=$build/nsis version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  rm -rf "$nsh"; mkdir -p "$nsh"
  local dir file
  : > "$nsh/install.nsh"; : > "$nsh/uninstall.nsh"
  while IFS= read -r dir; do
    dir=${dir#./}; dir=${dir#.}
    printf 'SetOutPath "$INSTDIR%s"\n' "${dir:+\\${dir//\//\\}}" >> "$nsh/install.nsh"
    while IFS= read -r file; do
      printf 'File "%s"\n' "$stage/${dir:+$dir/}$file" >> "$nsh/install.nsh"
      local rel=${dir:+$dir/}$file
      printf 'Delete "$INSTDIR\\%s"\n' "${rel//\//\\}" >> "$nsh/uninstall.nsh"
    done < <(find "$stage/$dir" -mindepth 1 -maxdepth 1 -type f -printf '%f\n' | sort)
  done < <(cd "$stage" && find . -type d | sort)
  # Folders deepest first; each goes only when nothing else is left in it.
  while IFS= read -r dir; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${dir//\//\\}" >> "$nsh/uninstall.nsh"
  done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | sort -r)
  say "installer: makensis"
  makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$build/app/window/velkorin.ico" \
    -DFILES="$nsh/install.nsh" -DUNFILES="$nsh/uninstall.nsh" -DOUTFILE="$build/velkorin-setup.exe" \
    -DQT_VERSION="${QT_VERSION%%+*}" \
    "$root/tools/windows/velkorin.nsi"
  say "installer: $build/velkorin-setup.exe ($(du -k "$build/velkorin-setup.exe" | cut -f1) KB)"
}

if [ "$if_cached" = yes ]; then
  needed=(icu googletest qt)
  [ "$mode" = core ] && needed=(icu googletest)
  for part in "${needed[@]}"; do
    if [ ! -e "$stamps/$part" ]; then
      say "skipped: the cross-built toolchain is not in $toolchain (bash tools/windows/build.sh builds it, about an hour)"
      exit 0
    fi
  done
fi
install_packages
if [ "$mode" = core ]; then build_toolchain core; else build_toolchain; fi
[ "$mode" = toolchain ] && exit 0
build_sqlite
find_runtime
build_programs
stage_files
[ "$mode" = core ] || make_installer
[ "$run_tests" = yes ] || exit 0
bash "$root/tests/windows/wine_test.sh" "$mode" "$build" "$qt_prefix" "$runtime_dir" "$winpthread_dir"
