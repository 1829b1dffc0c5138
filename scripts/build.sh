#!/usr/bin/env bash
# Installs what is needed, builds the plug-in (Release) and installs the VST3
# bundle into ~/.vst3 and the factory presets into
# /usr/share/Quellmark/Orvana/Presets.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh"
. "$root/scripts/ccache-env.sh"

build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja "${ccache_args[@]}" -DCMAKE_BUILD_TYPE=Release \
      -DORVANA_BUILD_TESTS=OFF -DORVANA_BUILD_BENCH=OFF "$@"
cmake --build "$build" --target Orvana_VST3 --parallel "$(nproc)"

bundle="$(find "$build" -type d -name 'Orvana.vst3' -path '*VST3*' | head -n1)"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Orvana.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Orvana.vst3"

# The factory presets, into the shared folder every user's instance reads. Each
# category shipped here replaces the installed one of that name.
factory="/usr/share/Quellmark/Orvana/Presets"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
for category in "$root/resources/presets"/*/; do
    name="$(basename "$category")"
    $SUDO rm -rf "${factory:?}/$name"
    $SUDO install -d -m 755 "$factory/$name"
    $SUDO install -m 644 "$category"*.qmpreset "$factory/$name/"
done
echo "Installed the factory presets into $factory"
