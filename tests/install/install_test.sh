#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed game
# finds its data files there, that --content-dir points it elsewhere, and that a
# damaged content file stops it at once with the file and the member named.
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }

# The installed game plays its Main scene from share/zorvik, away from the source tree.
out=$("$prefix/bin/zorvik" --headless --frames 30 --mute --data-dir "$scratch/data") || fail "installed game: $out"
grep -q 'scene "Main"' <<<"$out" || fail "installed game did not run Main: $out"
[ -f "$prefix/share/zorvik/level.json" ] || fail "no level.json under share/zorvik"

# A copy of the content with one bad colour: refused with the file and the member.
cp -r "$prefix/share/zorvik" "$scratch/content"
sed -i '0,/"#[0-9A-Fa-f]\{6\}"/s//"#GGHHII"/' "$scratch/content/maps.json"
set +e
err=$("$prefix/bin/zorvik" --headless --frames 30 --mute --data-dir "$scratch/data2" --content-dir "$scratch/content" 2>&1)
status=$?
set -e
[ $status -eq 1 ] || fail "a bad colour gave exit status $status: $err"
grep -q 'maps.json' <<<"$err" || fail "the refusal does not name maps.json: $err"
grep -q 'colour' <<<"$err" || fail "the refusal does not say what is wrong: $err"

# Invalid UTF-8 in a content file is refused the same way.
cp "$prefix/share/zorvik/maps.json" "$scratch/content/maps.json"
printf '\xff\xfe' >>"$scratch/content/maps.json"
set +e
err=$("$prefix/bin/zorvik" --headless --frames 30 --mute --data-dir "$scratch/data3" --content-dir "$scratch/content" 2>&1)
status=$?
set -e
[ $status -eq 1 ] && grep -q 'maps.json' <<<"$err" || fail "invalid UTF-8 gave status $status: $err"

# A folder without content files is named in the refusal.
set +e
err=$("$prefix/bin/zorvik" --headless --frames 5 --mute --data-dir "$scratch/data4" --content-dir "$scratch" 2>&1)
status=$?
set -e
[ $status -eq 1 ] && grep -q "$scratch" <<<"$err" || fail "an empty content folder gave status $status: $err"
echo "install test passed"
