#!/usr/bin/env bash
# Configures and builds the system into build/: with no argument everything (the programs in
# build/bin, the tests in build/tests, the benchmarks in build/benchmarks); with targets only
# those (scripts/demo.sh builds "programs", every program and no test).
#
#   bash scripts/build.sh [target...]
#
# With BRISKO_WARNINGS_AS_ERRORS=1 (set by .ci/run) a compiler warning fails the build; without
# it warnings are only shown, so a newer compiler's new warnings do not stop a newcomer's build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# ccache hits across clones and worktrees: paths below the checkout count as relative, and the
# build folder's own path is left out of the hash (a debug build would otherwise hash it).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake --preset default >/dev/null
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
if [ "${BRISKO_WARNINGS_AS_ERRORS:-0}" = 1 ]; then
  cmake --build --preset default -j "$(nproc)" "${targets[@]}" 2>&1 | tee build/build-output.log
  bash scripts/check-no-warnings.sh build/build-output.log
else
  cmake --build --preset default -j "$(nproc)" "${targets[@]}"
fi
