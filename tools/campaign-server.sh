#!/usr/bin/env bash
# The services server's reliability campaign, the long run of what ./test runs
# briefly: SIGKILL during writes (every acknowledged score and saved game must
# survive the restart) and malformed requests (each answered with a 4xx and a
# reason, or the connection closed; the server keeps serving).
#
#   tools/campaign-server.sh [BUILD_DIR] [KILLS] [MALFORMED] [SEED]
#   defaults: build/release 1000 10000 1
# Prints a summary line per phase; exits non-zero when anything was lost or broken.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
kills="${2:-1000}"
malformed="${3:-10000}"
seed="${4:-1}"

if [ ! -x "$build/zorvik-services-campaign" ]; then
  preset="$(basename "$build")"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j 4 --target zorvik-services zorvik-services-campaign
fi
scratch="$(mktemp -d "${TMPDIR:-/tmp}/zorvik-campaign-server.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
time "$build/zorvik-services-campaign" --server "$build/zorvik-services" --data-dir "$scratch" \
  --kills "$kills" --malformed "$malformed" --seed "$seed"
