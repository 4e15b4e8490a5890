#!/usr/bin/env bash
# Usage: check_man_pages.sh <man page dir> <program>...
# For every program: docs/man/<name>.1 exists, its title and NAME line name the program,
# groff (and man -l, where installed) render it without a warning, and every option that
# the program's --help shows appears in the page. The two specified programs take no
# options: their pages must name the nine arguments, the data files and NDCFILES.
set -uo pipefail
dir="$1"
shift
status=0
fail() { echo "man pages: $*"; status=1; }
have_groff=0
command -v groff >/dev/null && have_groff=1
[ $have_groff = 1 ] ||
  echo "man pages: groff is not installed (Debian: groff); pages are not rendered"

for exe in "$@"; do
  name="$(basename "$exe")"
  page="$dir/$name.1"
  if [ ! -f "$page" ]; then
    fail "$name has no page ($page)"
    continue
  fi
  upper="$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')"
  grep -q "^\.TH $upper 1 " "$page" || fail "$page: no '.TH $upper 1' title"
  grep -q "^$name \\\\- " "$page" || fail "$page: the NAME line does not begin with '$name \\-'"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
    grep -q "^\.SH \"\{0,1\}$section" "$page" || fail "$page: no $section section"
  done
  if [ $have_groff = 1 ]; then
    warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
    [ -z "$warnings" ] || fail "$page: groff warns: $warnings"
    text="$(groff -man -Tutf8 "$page" 2>/dev/null)"
    [ -n "$text" ] || fail "$page renders to nothing"
    if command -v man >/dev/null; then
      warnings="$(man --warnings=all -l "$page" 2>&1 >/dev/null)"
      [ -z "$warnings" ] || fail "$page: man -l warns: $warnings"
    fi
  fi
  case "$name" in
    locatePasses | locateBandPasses)
      for word in 'start\-year' 'stop\-day' latitude longitude radius long.dat pred_fit.dat \
                  spa_model_params.dat NDCFILES leapsec.dat; do
        grep -qF -- "$word" "$page" || fail "$page does not name $word"
      done
      ;;
    *)
      help="$("$exe" --help)" || fail "$name --help failed"
      options="$(printf '%s\n' "$help" | grep -oE -- '(^|[ ,\[(])--[a-z][a-z-]*' |
                 sed 's/^[ ,\[(]//' | sort -u)"
      [ -n "$options" ] || fail "$name --help shows no option"
      for opt in $options; do
        roff="$(printf '%s' "$opt" | sed 's/-/\\-/g')"
        grep -qF -- "$roff" "$page" || fail "$page does not describe $opt (from $name --help)"
      done
      ;;
  esac
done
[ $status = 0 ] && echo "man pages: $# pages render and name their options"
exit $status
