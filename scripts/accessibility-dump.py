#!/usr/bin/python3
"""Prints the accessibility tree of a running Pagewright program as assistive
technology sees it (role and name of every object), and lists the controls
without a name. Run inside a session with the accessibility bus, for example
through scripts/check-accessibility.sh."""
import sys
import time

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_MENU, pyatspi.ROLE_LINK, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST,
}


def walk(node, depth, unnamed, out, limit=4000):
    if len(out) > limit or node is None:
        return
    try:
        role, name = node.getRole(), node.name
    except Exception:
        return
    out.append("%s%s %r" % ("  " * depth, node.getRoleName(), name))
    if role in CONTROL_ROLES and not name.strip():
        unnamed.append("%s at depth %d" % (node.getRoleName(), depth))
    if role == pyatspi.ROLE_DOCUMENT_WEB:
        return  # the page's own content is the page's business
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, unnamed, out)


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else "pagewright"
    deadline = time.time() + 30
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        apps = [a for a in apps if a is not None and wanted in (a.name or "").lower()]
        if apps and apps[0].childCount:
            break
        time.sleep(0.5)
    else:
        print("no application named like %r on the accessibility bus" % wanted)
        return 2
    out, unnamed = [], []
    walk(apps[0], 0, unnamed, out)
    print("\n".join(out))
    print("\ncontrols without a name: %d" % len(unnamed))
    for entry in unnamed:
        print("  " + entry)
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
