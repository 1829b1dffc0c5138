#!/usr/bin/env bash
# Installs what is needed, builds the plug-in (Release) and installs the VST3
# bundle into ~/.vst3.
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
