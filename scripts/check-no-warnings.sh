#!/usr/bin/env bash
# Fails when a build's output holds a compiler warning, naming each one. CI builds through it
# (scripts/build.sh with BRISKO_WARNINGS_AS_ERRORS=1) so the build stays at zero warnings.
# The output is read rather than the compiler given -Werror: a flag changes every compiler-cache
# key, so the first CI run after it would rebuild everything, and ccache replays a cached
# compile's warnings, so none is missed on a cache hit.
#
#   bash scripts/check-no-warnings.sh <build output file>
set -euo pipefail
output=${1:?usage: check-no-warnings.sh <build output file>}
if [ ! -f "$output" ]; then
  echo "No build output at $output." >&2
  exit 2
fi
if grep -E '^[^ ]+:[0-9]+(:[0-9]+)?: warning: ' "$output" >&2; then
  echo "The build has compiler warnings (above): CI treats a warning as an error." >&2
  exit 1
fi
echo "The build has no compiler warnings."
