#!/usr/bin/env bash
# Checks that libraries include only downward (shared <- framework <- pokerlib <- client), that standin/ knows
# nothing of the system, and that only platform folders reach the stand-ins.
set -uo pipefail
cd "$(dirname "$0")/.."
fail=0
check() { # check <what> <folders...> -- <include pattern>
  local what=$1; shift
  local dirs=()
  while [ "$1" != "--" ]; do [ -d "$1" ] && dirs+=("$1"); shift; done
  shift
  [ ${#dirs[@]} -eq 0 ] && return
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($1)/" "${dirs[@]}" \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' | grep -v '/platform/' || true)
  if [ -n "$hits" ]; then echo "layering: $what"; echo "$hits"; fail=1; fi
}
check "shared/ must not include the libraries above it" shared -- "framework|pokerlib|client|webengine|standin"
check "framework/ must not include pokerlib/ or client/" framework -- "pokerlib|client"
check "pokerlib/ must not include client/" pokerlib -- "client"
check "standin/ must not include the system" standin -- "shared|framework|pokerlib|client|webengine"
# Outside platform folders (filtered above), nothing includes the stand-ins.
check "only platform folders may include standin/" framework pokerlib client webengine -- "standin"
# Folder rules inside the libraries that the code keeps today.
check "framework/base/ must not include other framework or shared folders" framework/base -- "framework/[a-z]+|shared"
check "shared/text/ must not include other shared folders" shared/text -- "shared/(variant|files|sync|json|defparser|http)"
check "shared/sync/ must not include other shared folders" shared/sync -- "shared/(variant|files|text|json|defparser|http)"
check "shared/files/ may include only shared/text/" shared/files -- "shared/(variant|sync|json|defparser|http)"
[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
