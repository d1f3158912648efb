#!/usr/bin/env bash
# Shows the system working: an office on one computer.
#
#   scripts/run.sh [--users N]
#     KelmoManager and N KelmoUser programs (1 by default), each on a computer
#     of its own: a network namespace with its own host name, joined to one
#     virtual LAN (a bridge in a namespace of its own) that reaches nothing
#     else. Each works in its program folder run/KelmoManager, run/KelmoUser-1,
#     ... Needs root, or sudo, for the namespaces. Ctrl+C ends every program
#     and removes every namespace.
#
#   scripts/run.sh --lan [KelmoUser|KelmoManager]
#     One program (KelmoUser by default) in run/<program>/ on this computer's
#     own network, to join a real office.
#
# It installs what is missing and builds the two programs first. Without a
# display the programs run headless; what they report is printed, each line
# marked with its computer's name.
#
# KELMO_BUILD_DIR names a build tree whose programs are started as they are:
# nothing is then installed or built. KELMO_RUN_FOLDER puts the program
# folders somewhere else than run/.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--users N] | --lan [KelmoUser|KelmoManager]" >&2
  exit 2
}

users=1
lan=0
program=""
built=0
while [ $# -gt 0 ]; do
  case "$1" in
    --users)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 50 ] || {
        echo "--users takes a number from 1 to 50" >&2
        exit 2
      }
      users=$2
      shift
      ;;
    --lan) lan=1 ;;
    KelmoUser | user) program=KelmoUser ;;
    KelmoManager | manager) program=KelmoManager ;;
    --built) built=1 ;; # the programs were built before sudo started this again
    *) usage ;;
  esac
  shift
done
if [ -n "$program" ] && [ "$lan" -eq 0 ]; then
  echo "A single program starts on this computer's network only: $0 --lan $program" >&2
  exit 2
fi

build=${KELMO_BUILD_DIR:-build/release}
runs=${KELMO_RUN_FOLDER:-run}
if [ -z "${KELMO_BUILD_DIR:-}" ] && [ "$built" -eq 0 ]; then
  scripts/install-deps.sh
  cmake --preset release >/dev/null
  # The two programs, their default reminder sound and their guide only:
  # tests, benchmarks and fuzz targets are for developers.
  cmake --build "$build" --target KelmoUser KelmoManager kelmo_reminder_wav kelmo_help \
    -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the programs run headless (QT_QPA_PLATFORM=offscreen)."
  export QT_QPA_PLATFORM=offscreen
fi

# Copies the program into its folder, so that each folder holds its program
# and its help as the programs expect; prints the folder.
program_folder() {
  local name=$1 folder=$2 binary
  binary=$(find "$build" -type f -name "$name" -perm -u+x | head -n 1)
  [ -n "$binary" ] || {
    echo "$name is not built in $build" >&2
    exit 1
  }
  mkdir -p "$folder"
  cp "$binary" "$folder/$name"
  # The default reminder sound the build made; one put there by hand stays.
  if [ -f "$build/reminder.wav" ] && [ ! -e "$folder/reminder.wav" ]; then
    cp "$build/reminder.wav" "$folder/reminder.wav"
  fi
  # The guide belongs to the program: the build's replaces an older one.
  if [ -d "$build/help" ]; then
    rm -rf "$folder/help"
    cp -R "$build/help" "$folder/help"
  fi
  echo "$folder"
}

if [ "$lan" -eq 1 ]; then
  program=${program:-KelmoUser}
  folder=$(program_folder "$program" "$runs/$program")
  cd "$folder"
  exec "./$program"
fi

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "The office on one computer needs root for its network namespaces; run $0 as root." >&2
    exit 1
  }
  echo "The office on one computer needs root for its network namespaces: asking sudo."
  exec sudo -- env DISPLAY="${DISPLAY:-}" WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" \
    XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-}" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-}" KELMO_BUILD_DIR="${KELMO_BUILD_DIR:-}" \
    KELMO_RUN_FOLDER="$runs" \
    "$0" --built --users "$users"
fi
for tool in ip unshare; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  }
done
[ -n "${QT_QPA_PLATFORM:-}" ] || unset QT_QPA_PLATFORM
[ -n "${WAYLAND_DISPLAY:-}" ] || unset WAYLAND_DISPLAY
[ -n "${XDG_RUNTIME_DIR:-}" ] || unset XDG_RUNTIME_DIR

# Names unique to this run; those of runs that died without cleaning up go.
prefix="kelmo-$$-"
for space in $(ip netns list | awk '{print $1}' | grep -E '^kelmo-[0-9]+-' || true); do
  owner=${space#kelmo-}
  owner=${owner%%-*}
  kill -0 "$owner" 2>/dev/null || ip netns delete "$space" 2>/dev/null || true
done

spaces=()
pids=()
scratch=$(mktemp -d)
clean_up() {
  trap - INT TERM EXIT
  local pid
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    local alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.2
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # The veth pairs go with their namespaces.
  local space
  for space in "${spaces[@]}"; do ip netns delete "$space" 2>/dev/null || true; done
  rm -rf "$scratch"
  echo "The office is closed: every program ended, every namespace removed."
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bridge="${prefix}lan"
ip netns add "$bridge"
spaces+=("$bridge")
ip -n "$bridge" link add br0 type bridge
ip -n "$bridge" link set br0 up

# A computer: a namespace joined to the bridge by a veth pair, with the
# address 10.212.0.<number>/24.
add_computer() {
  local space="$prefix$1" number=$2
  ip netns add "$space"
  spaces+=("$space")
  ip -n "$space" link set lo up
  ip -n "$bridge" link add "port$number" type veth peer name lan0 netns "$space"
  ip -n "$bridge" link set "port$number" master br0 up
  ip -n "$space" addr add "10.212.0.$number/24" brd + dev lan0
  ip -n "$space" link set lan0 up
}

# X servers know local clients by host name; every computer here has its
# own, so the programs get a copy of the display's key valid for any name.
if [ -n "${DISPLAY:-}" ] && command -v xauth >/dev/null && [ -r "${XAUTHORITY:-}" ]; then
  xauth -f "$XAUTHORITY" nlist "$DISPLAY" 2>/dev/null | sed -e 's/^..../ffff/' |
    xauth -f "$scratch/Xauthority" nmerge - 2>/dev/null || true
  if [ -s "$scratch/Xauthority" ]; then
    export XAUTHORITY="$scratch/Xauthority"
  fi
fi

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# Under sudo the programs run as the user who asked, so that their folders
# stay that user's.
as_user=()
if [ -n "${SUDO_UID:-}" ] && [ "${SUDO_UID}" != 0 ]; then
  as_user=(setpriv --reuid="$SUDO_UID" --regid="$SUDO_GID" --init-groups --)
  chown -R "$SUDO_UID:$SUDO_GID" "$scratch"
fi

# Starts a program on a computer of its own (host name, last byte of its
# address), in its program folder, with its window in the given tile of the
# screen (KELMO_WINDOW_TILE, "COLUMNSxROWS+COLUMN+ROW") so that the windows
# sit side by side.
start() {
  local name=$1 host=$2 number=$3 folder=$4 tile=$5
  add_computer "$host" "$number"
  folder=$(program_folder "$name" "$folder")
  [ ${#as_user[@]} -eq 0 ] || chown -R "$SUDO_UID:$SUDO_GID" "$runs"
  (cd "$folder" && KELMO_WINDOW_TILE=$tile exec ip netns exec "$prefix$host" unshare --uts -- \
    sh -c 'hostname "$1" && shift && exec "$@"' sh "$host" \
    "${as_user[@]}" "./$name") > >(sed -u "s/^/[$host] /") 2>&1 &
  pids+=($!)
  echo "$name runs on the computer \"$host\" (10.212.0.$number), in $folder"
}

# The screen is cut into as many columns as rows, or one column more, enough
# for every window. The manager takes the first column whole when the users
# fill the others, else the first cell; the users follow column by column.
windows=$((users + 1))
columns=1
while [ $((columns * columns)) -lt "$windows" ]; do columns=$((columns + 1)); done
rows=$(((windows + columns - 1) / columns))
if [ $((columns * rows - windows)) -eq $((rows - 1)) ]; then
  start KelmoManager manager 1 "$runs/KelmoManager" "${columns}x1+0+0"
  cell=$rows
else
  start KelmoManager manager 1 "$runs/KelmoManager" "${columns}x${rows}+0+0"
  cell=1
fi
for i in $(seq 1 "$users"); do
  start KelmoUser "user$i" $((i + 1)) "$runs/KelmoUser-$i" \
    "${columns}x${rows}+$((cell / rows))+$((cell % rows))"
  cell=$((cell + 1))
done
echo "Press Ctrl+C to end every program."
wait
