#!/usr/bin/env bash
# Fails when a tracked file reaches outside the repository: a user's clone has nothing beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='\.\./shared'
hits=$(git grep -n -I -e "$pattern" -- . ':!scripts/check-self-contained.sh' || true)
if [ -n "$hits" ]; then
  echo "tracked files refer to a folder outside the repository:" >&2
  echo "$hits" >&2
  exit 1
fi
