#!/usr/bin/env bash
# Sets up and runs the system on its embedded default: installs what the build needs, builds
# every program, makes a demo shop in demo/ and starts the till program POS on it (which starts
# the sales sync Tradepump beside it). "scripts/demo.sh backoffice" starts the launcher Backwing
# instead. Demo users: ANNA / 1111 (manager), TOM / 2222 (cashier); ANNA's card: 9000000001.
# CARD_TERMINAL=simulator|library|files gives the till that card terminal; with "files" the
# responder PdqResponder plays the terminal software beside POS.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
DEMO="$PWD/demo"
build/bin/DemoShop "$DEMO" "${CARD_TERMINAL:-none}"
export PROGRAMDATA="$DEMO/programdata"
echo "Programs: $PWD/build/bin (started with PROGRAMDATA=$PROGRAMDATA)"

program=POS
[ "${1:-}" = backoffice ] && program=Backwing
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: to use the shop, run on a desktop:"
  [ "${CARD_TERMINAL:-}" = files ] && echo "  $PWD/build/bin/PdqResponder $PROGRAMDATA/Quorlan/briskopos/pdq_commidea_ociusforpc.ini &"
  echo "  PROGRAMDATA=$PROGRAMDATA $PWD/build/bin/$program"
  exit 0
fi
echo "Starting $program..."
if [ "$program" = POS ] && [ "${CARD_TERMINAL:-}" = files ]; then
  build/bin/PdqResponder "$PROGRAMDATA/Quorlan/briskopos/pdq_commidea_ociusforpc.ini" &
  responder=$!
  trap 'kill "$responder" 2>/dev/null || true' EXIT
  "build/bin/$program"
  exit $?
fi
exec "build/bin/$program"
