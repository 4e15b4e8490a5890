#!/usr/bin/env bash
# The page's browser test (web/tests/page.browser.mjs: playwright-core driving Debian's
# Chromium) against the product's server: `overflights serve` on a free loopback port with
# the built page and the build's data. The server must then stop on SIGTERM with status 0.
#
# Usage: with_server.sh OVERFLIGHTS DATA_DIR WWW_DIR STAGE_DIR SHOTS_DIR
#   STAGE_DIR: the page's staged copy in the build tree (its tests and node_modules)
# Exits 77 (the test is skipped) with a line saying why when Node.js, Chromium,
# playwright-core or the built page is missing.
set -uo pipefail
exe="$1" data="$2" www="$3" stage="$4" shots="$5"

skip() { echo "skipped: $*"; exit 77; }
command -v node >/dev/null || skip "node is not installed (Debian: nodejs)"
chromium="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$chromium" ] || skip "chromium is not installed (Debian: chromium)"
[ -f "$www/index.html" ] || skip "the page is not built ($www/index.html; needs npm)"
[ -d "$stage/node_modules/playwright-core" ] ||
  skip "playwright-core is not installed in $stage (the page's npm packages)"
[ -f "$stage/tests/page.browser.mjs" ] || skip "no browser test in $stage/tests"

mkdir -p "$shots"
rm -f "$shots"/*.png
out="$shots/server.out"
err="$shots/server.err"
"$exe" serve --port 0 --data "$data" --www "$www" >"$out" 2>"$err" &
server=$!
stop_server() { kill -TERM "$server" 2>/dev/null; }
trap stop_server EXIT

url=""
for _ in $(seq 200); do  # at most 20 s
  url="$(sed -n 's|^overflights: serving on \(http://127\.0\.0\.1:[0-9]*/\)$|\1|p' "$out")"
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "the server did not start:"
  cat "$out" "$err"
  exit 1
fi
echo "overflights serve at $url"

CHROMIUM="$chromium" KOVA_WEB_URL="$url" KOVA_WEB_SHOTS="$shots" \
  node --test "$stage/tests/page.browser.mjs"
status=$?

trap - EXIT
kill -TERM "$server"
wait "$server"
served=$?
if [ $served -ne 0 ]; then
  echo "the server ended with status $served after SIGTERM:"
  cat "$err"
  exit 1
fi
[ $status -eq 0 ] && echo "screenshots in $shots"
exit $status
