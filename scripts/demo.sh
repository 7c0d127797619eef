#!/usr/bin/env bash
# Sets up and runs the system on its embedded default: installs what the build needs, builds
# every program, makes a demo shop in demo/ and starts the till program POS on it (which starts
# the sales sync Tradepump beside it). "scripts/demo.sh backoffice" starts the launcher Backwing
# instead. Demo users: ANNA / 1111 (manager), TOM / 2222 (cashier); ANNA's card: 9000000001.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
DEMO="$PWD/demo"
build/bin/DemoShop "$DEMO"
export PROGRAMDATA="$DEMO/programdata"
echo "Programs: $PWD/build/bin (started with PROGRAMDATA=$PROGRAMDATA)"

program=POS
[ "${1:-}" = backoffice ] && program=Backwing
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: to use the shop, run on a desktop:"
  echo "  PROGRAMDATA=$PROGRAMDATA $PWD/build/bin/$program"
  exit 0
fi
echo "Starting $program..."
exec "build/bin/$program"
