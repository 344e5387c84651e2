#!/bin/sh
# The usual hand-made alternative: fetch the reply with curl, compare with sort -V.
conf=$1
tag() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" | head -n 1; }
url=$(tag AppUrlChk <"$conf")
installed=$(tag AppVersLocal <"$conf")
available=$(curl -fsS "$url" | tag AppVersAvailable) || exit 1
newest=$(printf '%s\n%s\n' "$installed" "$available" | sort -V | tail -n 1)
[ "$newest" = "$installed" ] || echo "New version: $available"
