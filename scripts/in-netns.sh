#!/usr/bin/env bash
# Runs a command inside a fresh network namespace of its own: loopback up and
# one dummy adapter "kelmo0" (10.213.0.1/24), so that nothing the programs
# broadcast or connect to can leave this namespace.
set -euo pipefail

if [ "${KELMO_IN_NETNS:-}" != "1" ]; then
  export KELMO_IN_NETNS=1
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net --fork -- "$0" "$@"
  fi
  exec unshare --user --map-root-user --net --fork -- "$0" "$@"
fi

ip link set lo up
# Some kernels come without the dummy driver; a bridge without ports stands in
# for it: up, broadcast-capable, and connected to nothing.
ip link add kelmo0 type dummy 2>/dev/null || ip link add kelmo0 type bridge
ip addr add 10.213.0.1/24 brd 10.213.0.255 dev kelmo0
ip link set kelmo0 up
exec "$@"
