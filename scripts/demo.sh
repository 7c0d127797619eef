#!/usr/bin/env bash
# Sets up and runs the system on its embedded default: installs what the build needs, builds
# every program, makes a demo shop in demo/ when there is none and starts a program on it.
#
#   bash scripts/demo.sh                  the till program POS (it starts the sales sync Tradepump)
#   bash scripts/demo.sh run <Program>    any program of build/bin on the shop (run Backwing, ...)
#   bash scripts/demo.sh backoffice       the same as "run Backwing"
#   bash scripts/demo.sh new [run <Program>]   makes the shop afresh first (its sales are lost)
#
# The shop is kept between runs with its sales, polls and settings. Demo users: ANNA / 1111
# (manager), TOM / 2222 (cashier); ANNA's card: 9000000001; docs/DEMO.md says more.
# CARD_TERMINAL=none|simulator|library|files gives the till that card terminal (kept in the
# shop); with PDQTypeID 3 (files) the responder PdqResponder plays the terminal software beside POS.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit "$1"
}

fresh=0
program=POS
args=()
if [ "${1:-}" = new ]; then
  fresh=1
  shift
fi
case "${1:-}" in
  "") ;;
  backoffice) program=Backwing ;;
  run)
    [ $# -ge 2 ] || usage 2
    program=$2
    shift 2
    args=("$@")
    ;;
  -h|--help|help) usage 0 ;;
  *) usage 2 ;;
esac

bash scripts/build.sh
if [ ! -x "build/bin/$program" ] || [ "$program" != "$(basename "$program")" ]; then
  echo "There is no program \"$program\" in build/bin. The programs:" >&2
  ls build/bin >&2
  exit 2
fi

DEMO="$PWD/demo"
if [ "$fresh" = 1 ]; then
  build/bin/DemoShop "$DEMO" "${CARD_TERMINAL:-none}"
else
  build/bin/DemoShop --keep "$DEMO" ${CARD_TERMINAL:+"$CARD_TERMINAL"}
fi
export PROGRAMDATA="$DEMO/programdata"
TILL_ROOT="$PROGRAMDATA/Quorlan/briskopos"
echo "Programs: $PWD/build/bin (started with PROGRAMDATA=$PROGRAMDATA)"

# The till's card terminal as its settings say (the shop keeps it between runs).
terminal=$(tr -d '\r' <"$TILL_ROOT/SetupPOS.ini" | grep -i '^PDQTypeID=' | tail -n 1 | cut -d= -f2 || true)
responder=0
[ "$program" = POS ] && [ "$terminal" = 3 ] && responder=1

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: to use the shop, run on a desktop:"
  echo "  bash scripts/demo.sh run $program${args[*]:+ ${args[*]}}"
  echo "or by hand:"
  [ "$responder" = 1 ] && echo "  $PWD/build/bin/PdqResponder $TILL_ROOT/pdq_commidea_ociusforpc.ini &"
  echo "  PROGRAMDATA=$PROGRAMDATA $PWD/build/bin/$program${args[*]:+ ${args[*]}}"
  exit 0
fi
echo "Starting $program..."
if [ "$responder" = 1 ]; then
  build/bin/PdqResponder "$TILL_ROOT/pdq_commidea_ociusforpc.ini" &
  responder_pid=$!
  trap 'kill "$responder_pid" 2>/dev/null || true' EXIT
  "build/bin/$program" "${args[@]}"
  exit $?
fi
exec "build/bin/$program" "${args[@]}"
