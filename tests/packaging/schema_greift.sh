#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The MIME schema rejects what update-mime-database would drop silently: a misspelt
# element and a type name with a blank. Guards against a schema that accepts anything.
set -euo pipefail
schema=$1 mime=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed 's/<glob /<glop /' "$mime" >"$tmp/element.xml"
sed 's|type="application/x-vendrel-turnier"|type="application/x vendrel"|' "$mime" >"$tmp/typ.xml"
for f in element typ; do
  if xmllint --noout --relaxng "$schema" "$tmp/$f.xml" 2>/dev/null; then
    echo "Schema nimmt fehlerhafte Datei an: $f" >&2
    exit 1
  fi
done
