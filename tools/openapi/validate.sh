#!/usr/bin/env bash
# Checks an OpenAPI document with a standard validator
# (@seriousme/openapi-schema-validator, pinned in package-lock.json here).
#
#   bash tools/openapi/validate.sh DOCUMENT.json
#   bash tools/openapi/validate.sh --from PROGRAM   (validates what PROGRAM prints)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = "--from" ]; then
  document="$(mktemp --suffix=.json)"
  trap 'rm -f "$document"' EXIT
  "$2" > "$document"
else
  document="$1"
fi

# Installs the validator once, and again when the lock file changes.
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi

node "$here/node_modules/@seriousme/openapi-schema-validator/bin/validate-api-cli.js" "$document"
