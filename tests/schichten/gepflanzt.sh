#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering check must catch what it is there for: a planted upward include in core/ or
# shared/ fails it, includes of core/ and shared/ pass.
set -uo pipefail
pruefer="$1"
baum=$(mktemp -d); trap 'rm -rf "$baum"' EXIT
mkdir -p "$baum"/{core,shared,cards,online}
printf '#include "core/cursor.h"\n#include "shared/netzwerkrecord.h"\n#include <QString>\n' > "$baum/core/gut.h"
printf '#include "shared/recordleser.h"\n' > "$baum/shared/gut.cpp"
bash "$pruefer" "$baum" >/dev/null || { echo "sauberer Baum abgelehnt"; exit 1; }
for fall in 'core/a.h:#include "cards/zielmatrix.h"' 'core/b.cpp:#include <online/httpclient.h>' \
            'shared/c.h:#include "core/cursor.h"' 'core/d.h:#include "../cards/x.h"'; do
    datei="${fall%%:*}"; zeile="${fall#*:}"
    echo "$zeile" > "$baum/$datei"
    if bash "$pruefer" "$baum" >/dev/null; then echo "nicht erkannt: $datei $zeile"; exit 1; fi
    rm "$baum/$datei"
done
echo "Schichtenprüfung erkennt gepflanzte Includes"
