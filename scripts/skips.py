#!/usr/bin/env python3
"""The skips of a test run, for scripts/test.sh.

  skips.py ctest JUNIT_XML SKIPS_FILE   adds every test that ctest reported
                                        skipped, with its reason, to the file
  skips.py summary SKIPS_FILE           prints the file as one line (nothing
                                        when it is empty)

The file holds one "what<TAB>why" line a skip (see scripts/skips.sh). A test
gives its reason on a line "skipped: ..." of its output (the GoogleTest main
and the end-to-end harness both print one); ctest's own reason stands in
when it has none.
"""

import sys
import xml.etree.ElementTree as ElementTree

SHOWN_PER_REASON = 3


def ctest_skips(junit):
    """(test, reason) for every skipped test case of ctest's JUnit file."""
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        output = case.findtext("system-out") or ""
        reasons = [line[len("skipped:"):].strip() for line in output.splitlines() if line.startswith("skipped:")]
        reason = reasons[-1] if reasons else skipped.get("message", "no reason given")
        # A parameterised GoogleTest case is named with its parameter after
        # "  # "; the GoogleTest main names the test before its reason.
        name = case.get("name").split("  # ")[0]
        if reason.startswith(name + ": "):
            reason = reason[len(name) + 2:]
        yield name, reason


def summary(lines):
    """One line: each reason once, with what it skipped (the first few of
    them when there are many)."""
    by_reason = {}
    for line in lines:
        what, _, why = line.rstrip("\n").partition("\t")
        by_reason.setdefault(why, []).append(what)
    parts = []
    for why, whats in by_reason.items():
        if len(whats) == 1:
            parts.append("%s: %s" % (why, whats[0]))
            continue
        shown = ", ".join(whats[:SHOWN_PER_REASON]) + (", ..." if len(whats) > SHOWN_PER_REASON else "")
        parts.append("%s: %d (%s)" % (why, len(whats), shown))
    return "Skipped (allowed without CI): " + "; ".join(parts)


def main(args):
    if len(args) == 3 and args[0] == "ctest":
        with open(args[2], "a") as out:
            for name, reason in ctest_skips(args[1]):
                out.write("%s\t%s\n" % (name, reason))
        return 0
    if len(args) == 2 and args[0] == "summary":
        with open(args[1]) as skips:
            lines = [line for line in skips if line.strip()]
        if lines:
            print(summary(lines))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
