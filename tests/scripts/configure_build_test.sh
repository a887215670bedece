#!/usr/bin/env bash
# scripts/configure-build on folders made with each generator: every case ends
# configured for the generator asked for, and says so only when it had to start afresh.
set -u
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name | generator the folder was made with (none: a new folder) | generator asked for (default: the
# script's own choice, which is Ninja once scripts/install-deps has run) | file it must hold | file it must not
cases=(
  "new folder|none|default|build.ninja|Makefile"
  "made by make|Unix Makefiles|default|build.ninja|Makefile"
  "made by ninja|Ninja|Ninja|build.ninja|Makefile"
  "made by ninja, make asked for|Ninja|Unix Makefiles|Makefile|build.ninja"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name before after present absent <<<"$entry"
  dir="$work/${name// /-}"
  if [ "$before" != none ]; then
    CMAKE_GENERATOR=$before "$repo/scripts/configure-build" "$dir" >/dev/null 2>&1 || { fail "$name: the first configure failed"; continue; }
  fi
  if [ "$after" = default ]; then
    after=Ninja
    err=$(env -u CMAKE_GENERATOR "$repo/scripts/configure-build" "$dir" 2>&1 >/dev/null) || { fail "$name: $err"; continue; }
  else
    err=$(CMAKE_GENERATOR=$after "$repo/scripts/configure-build" "$dir" 2>&1 >/dev/null) || { fail "$name: $err"; continue; }
  fi
  made_for=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt")
  [ "$made_for" = "$after" ] || fail "$name: configured for '$made_for', not '$after'"
  [ -f "$dir/$present" ] || fail "$name: no $present"
  [ ! -e "$dir/$absent" ] || fail "$name: the other generator's $absent is still there"
  if [ "$before" != none ] && [ "$before" != "$after" ]; then
    [[ "$err" == *"was made for $before; configuring it again for $after"* ]] || fail "$name: nothing said of the switch: $err"
  else
    [ -z "$err" ] || fail "$name: said '$err' without a switch"
  fi
done
[ $failures = 0 ] && echo "every folder ends configured for the generator asked for"
exit $((failures > 0))
