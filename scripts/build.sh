#!/usr/bin/env bash
# Configures and builds the whole system into build/ (programs in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# ccache hits across clones and worktrees: paths below the checkout count as relative, and the
# build folder's own path is left out of the hash (a debug build would otherwise hash it).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
