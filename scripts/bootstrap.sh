#!/bin/sh
# Installs the Debian packages the suite needs to build, run and test.
# Idempotent: prints nothing and installs nothing when all are present.
set -eu

PACKAGES="
build-essential cmake ninja-build ccache pkg-config
qt6-base-dev qt6-base-dev-tools libqt6dbus6 libqt6xml6 qt6-image-formats-plugins
libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
libasound2-dev
libgtest-dev libgmock-dev googletest libbenchmark-dev
clang libclang-rt-dev
xvfb xauth dbus dbus-x11 x11-utils
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "bootstrap: installing$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
