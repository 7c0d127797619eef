#!/usr/bin/env bash
# Sets up and runs the system on its embedded default: installs what the build needs, builds
# the programs (the target "programs": every program, no test), makes a demo shop in demo/ when
# there is none and starts a program on it. The tests are built by the test command.
#
#   bash scripts/demo.sh                  the till program POS (it starts the sales sync Tradepump)
#   bash scripts/demo.sh run <Program>    any program of build/bin on the shop (run Backwing, ...)
#   bash scripts/demo.sh backoffice       the same as "run Backwing"
#   bash scripts/demo.sh new [run <Program>]   makes the shop afresh first (its sales are lost)
#   bash scripts/demo.sh targets          prints the build targets the demo builds
#
# The shop is kept between runs with its sales, polls and settings. Demo users: ANNA / 1111
# (manager), TOM / 2222 (cashier); ANNA's card: 9000000001; docs/DEMO.md says more.
# CARD_TERMINAL=none|simulator|library|files gives the till that card terminal (kept in the
# shop); with PDQTypeID 3 (files) the responder PdqResponder plays the terminal software beside POS.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  exit "$1"
}

# What the demo builds before it starts anything: the programs and the libraries they load.
DEMO_TARGETS=(programs)

# The programs of build/bin: its executable files, not its libraries nor its folders.
list_programs() {
  find build/bin -maxdepth 1 -type f -perm -u+x ! -name '*.so' ! -name '*.so.*' -printf '%f\n' | sort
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
  targets)
    printf '%s\n' "${DEMO_TARGETS[@]}"
    exit 0
    ;;
  -h|--help|help) usage 0 ;;
  *) usage 2 ;;
esac

bash scripts/build.sh "${DEMO_TARGETS[@]}"
if [ "$program" != "$(basename "$program")" ] || ! list_programs | grep -qxF -- "$program"; then
  echo "There is no program \"$program\" in build/bin. The programs:" >&2
  list_programs | paste -sd " " | fold -s -w 100 >&2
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
# Qt wants a private runtime folder and warns at every start where the session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$DEMO/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
echo "Programs: $PWD/build/bin (started with PROGRAMDATA=$PROGRAMDATA)"

# The till's card terminal as its settings say (the shop keeps it between runs).
terminal=$(tr -d '\r' <"$TILL_ROOT/SetupPOS.ini" | grep -i '^PDQTypeID=' | tail -n 1 | cut -d= -f2 || true)
responder=0
[ "$program" = POS ] && [ "$terminal" = 3 ] && responder=1

# A back-office program takes its user from Backwing's sign-on (user.txt, removed when Backwing
# closes); the programs below sign on themselves or need no user.
needs_user=1
case "$program" in
  POS|Backwing|Tradepump|Crunza|Storeforge|Hostforge|DemoShop|PdqResponder|EndOfDayViewer) needs_user=0 ;;
  Harvester) [ "${args[0]:-}" = task ] && needs_user=0 ;;
esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: to use the shop, run on a desktop:"
  if [ "$needs_user" = 1 ]; then
    echo "  bash scripts/demo.sh run Backwing     (sign on as ANNA / 1111 and leave it open)"
  fi
  echo "  bash scripts/demo.sh run $program${args[*]:+ ${args[*]}}"
  echo "or by hand:"
  if [ "$needs_user" = 1 ]; then
    echo "  PROGRAMDATA=$PROGRAMDATA XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR $PWD/build/bin/Backwing &"
    echo "  (sign on in Backwing as ANNA / 1111 and leave it open: $program works as its user)"
  fi
  [ "$responder" = 1 ] && echo "  $PWD/build/bin/PdqResponder $TILL_ROOT/pdq_commidea_ociusforpc.ini &"
  echo "  PROGRAMDATA=$PROGRAMDATA XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR $PWD/build/bin/$program${args[*]:+ ${args[*]}}"
  exit 0
fi
if [ "$needs_user" = 1 ] && [ ! -f "$PROGRAMDATA/Quorlan/BriskoBO/user.txt" ]; then
  echo "$program works as the user signed on in Backwing, and no one is signed on." >&2
  echo "Start Backwing first and sign on (ANNA / 1111), leave it open, then run this again:" >&2
  echo "  bash scripts/demo.sh run Backwing" >&2
  echo "  bash scripts/demo.sh run $program${args[*]:+ ${args[*]}}" >&2
  exit 1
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
