# Sourced by the test scripts. A part of the tests that cannot run here (a
# tool missing, a package that would not install) calls
#   skipped WHAT WHY
# With CI set (as CI sets it) that is a failure naming what is missing: the
# script stops with status 1. Without CI the part is skipped: the line is
# printed, and when DUNMARCH_SKIPS names a file (scripts/test.sh sets it) it
# is added there for the summary at the end of the run.
skipped() {
  if [ -n "${CI:-}" ]; then
    echo "FAILED: $1: $2, and CI is set" >&2
    exit 1
  fi
  echo "$1 skipped: $2"
  if [ -n "${DUNMARCH_SKIPS:-}" ]; then
    printf '%s\t%s\n' "$1" "$2" >> "$DUNMARCH_SKIPS"
  fi
}
