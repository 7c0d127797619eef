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
werror=OFF
[ "${BRISKO_WARNINGS_AS_ERRORS:-0}" = 1 ] && werror=ON
cmake --preset default -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
if [ "$werror" = ON ]; then
  bash scripts/check-warnings-as-errors.sh build
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build --preset default -j "$(nproc)" "${targets[@]}"
