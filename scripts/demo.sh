#!/usr/bin/env bash
# Sets up and runs the system on its embedded default: installs what the build needs, builds
# every program, makes a demo shop in demo/ and starts the programs on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
DEMO="$PWD/demo"
build/bin/DemoShop "$DEMO"
export PROGRAMDATA="$DEMO/programdata"
echo
echo "Programs: $PWD/build/bin (PROGRAMDATA=$PROGRAMDATA)"
