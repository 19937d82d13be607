#!/usr/bin/env bash
# Checks the Debian package of a build: packages what the build folder holds
# with CPack (as `make package` does, compressed faster), unpacks the .deb
# with dpkg-deb -x into a temporary folder, compares its files with the list
# below, checks that its dependencies name the libraries it links, and runs
# the unpacked korvane-cli: --version and one search of the samples. The
# desktop entry and the metainfo are validated when the tools are installed.
#
#   bash packaging/check-package.sh BUILD_DIR SAMPLES_DIR
set -euo pipefail

build=${1:?usage: check-package.sh BUILD_DIR SAMPLES_DIR}
samples=${2:?usage: check-package.sh BUILD_DIR SAMPLES_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
     > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/korvane_*.deb)
dpkg-deb -x "$deb" "$work/root"

(cd "$work/root" && find . \( -type f -o -type l \) | sort) > "$work/files"
sort > "$work/expected" <<'LIST'
./usr/bin/korvane
./usr/bin/korvane-cli
./usr/share/applications/korvane.desktop
./usr/share/bash-completion/completions/korvane-cli
./usr/share/doc/korvane/changelog.gz
./usr/share/doc/korvane/copyright
./usr/share/doc/korvane/index.html
./usr/share/icons/hicolor/128x128/apps/korvane.png
./usr/share/icons/hicolor/16x16/apps/korvane.png
./usr/share/icons/hicolor/22x22/apps/korvane.png
./usr/share/icons/hicolor/24x24/apps/korvane.png
./usr/share/icons/hicolor/256x256/apps/korvane.png
./usr/share/icons/hicolor/32x32/apps/korvane.png
./usr/share/icons/hicolor/48x48/apps/korvane.png
./usr/share/icons/hicolor/64x64/apps/korvane.png
./usr/share/icons/hicolor/scalable/apps/korvane.svg
./usr/share/man/man1/korvane-cli.1.gz
./usr/share/man/man1/korvane.1.gz
./usr/share/metainfo/org.korvane.Korvane.metainfo.xml
./usr/share/mime/packages/korvane.xml
LIST
if ! diff -u "$work/expected" "$work/files"; then
  echo "the package's files differ from the list (- expected, + packaged)"
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libicu libqt6core6 libqt6widgets6 qt6-qpa-plugins; do
  if [[ $depends != *"$library"* ]]; then
    echo "Depends lacks $library: $depends"
    exit 1
  fi
done

cli="$work/root/usr/bin/korvane-cli"
version=$("$cli" --version)
if [[ $version != "korvane-cli "[0-9]* ]]; then
  echo "unexpected --version: $version"
  exit 1
fi
hits=$("$cli" --ini /dev/null --quiet search --count the "$samples/harbour.txt")
if [[ $hits != 1[0-9] ]]; then
  echo "unexpected search result: $hits"
  exit 1
fi

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/korvane.desktop"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.korvane.Korvane.metainfo.xml" > /dev/null
fi
echo "$(basename "$deb"): $(wc -l < "$work/files") files, Depends: $depends"
