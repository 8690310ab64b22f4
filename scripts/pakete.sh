#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build and the program need (and, unless called with
# --nur-laufzeit, the tools the tests use): runs 'apt-get update' once and installs only
# what is missing.
set -euo pipefail

pakete=(
  g++ cmake ninja-build sqlite3 libsqlite3-dev
  qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n
  qt6-speech-dev qt6-declarative-dev libxkbcommon-dev
  qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  libzint-dev libquazip1-qt6-dev libssl-dev
  qt6-httpserver-dev qt6-websockets-dev
  libcurl4-openssl-dev qtkeychain-qt6-dev zlib1g-dev
  fonts-dejavu-core fonts-liberation2
  dpkg-dev file
)
if [ "${1:-}" != "--nur-laufzeit" ]; then
  pakete+=(openssl poppler-utils zbar-tools xvfb xauth clang-14 libclang-rt-14-dev
    chromium chromium-driver python3-selenium)
  # Real servers for the publishing tests (started by the tests on 127.0.0.1 only).
  pakete+=(openssh-server openssh-client lighttpd lighttpd-mod-webdav lighttpd-mod-openssl)
  # Checks of the menu entries, file type, AppStream data and the package.
  pakete+=(desktop-file-utils appstream shared-mime-info libxml2-utils libglib2.0-bin lintian)
fi

fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installiere: ${fehlend[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=600 update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${fehlend[@]}"
