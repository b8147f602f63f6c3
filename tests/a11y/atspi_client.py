#!/usr/bin/python3
# A screen reader's view of the running menu, through libatspi (pyatspi) on the desktop's
# accessibility bus: the tree, its relations and extents, the focus events as Tab moves, and
# the default actions. Prints "ok: ..." and "FAILED: ..." lines; the status is the failures.
#   atspi_client.py CLOSE_X CLOSE_Y CLOSE_W CLOSE_H   (the "Close" button on the screen)
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0


def check(what, ok, detail=""):
    global failures
    if ok:
        print("ok: " + what)
    else:
        failures += 1
        print("FAILED: " + what + (" (" + detail + ")" if detail else ""))


def find_menu():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            for j in range(app.childCount):
                top = app.getChildAtIndex(j)
                if top is not None and top.name == "Welcome To Quillmoor":
                    return app, top
        time.sleep(0.1)
    return None, None


def child_named(top, role, name):
    for i in range(top.childCount):
        c = top.getChildAtIndex(i)
        if c.getRole() == role and c.name == name:
            return c
    return None


def targets(acc, relation):
    for r in acc.getRelationSet():
        if r.getRelationType() == relation:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


app, menu = find_menu()
check("the menu's window is on the accessibility bus", menu is not None)
if menu is None:
    sys.exit(1)

check("its application answers with the program's name", app.name == "welcome", app.name)
check("the window is a dialog named by its caption", menu.getRole() == pyatspi.ROLE_DIALOG)
states = menu.getState()
check("the window is active, showing and visible",
      all(states.contains(s) for s in (pyatspi.STATE_ACTIVE, pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE)))

# The icon buttons: named by their titles, described by the text beside them.
buttons = [
    ("Install Quillmoor", "Installs Quillmoor and Grablet, along with all of the online documentation. "
                          "Also installs DirectX Media and HTML help, if required. (20MB disk space required)"),
    ("Install QuickTime", "Allows Quillmoor to create and play QuickTime movies"),
    ("Install Tutorial", "Copies the files required for the tutorial movie to your hard disk. (50MB required)"),
    ("Explore Movies", "Opens the folder on the CD which contains sample movies"),
]
for name, description in buttons:
    b = child_named(menu, pyatspi.ROLE_PUSH_BUTTON, name)
    check("a push button named \"%s\"" % name, b is not None)
    if b is None:
        continue
    check("\"%s\" is described by the text beside it" % name, b.description == description, repr(b.description))
    s = b.getState()
    check("\"%s\" is focusable, enabled and showing" % name,
          all(s.contains(x) for x in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE,
                                      pyatspi.STATE_SHOWING)))
    action = b.queryAction()
    check("\"%s\" has one action, click" % name, action.nActions == 1 and action.getName(0) == "click")
    title = targets(b, pyatspi.RELATION_LABELLED_BY)
    check("\"%s\" is labelled by its title label" % name,
          len(title) == 1 and title[0].getRole() == pyatspi.ROLE_LABEL and title[0].name == name)
    if title:
        back = targets(title[0], pyatspi.RELATION_LABEL_FOR)
        check("the title label \"%s\" is the label for its button" % name, len(back) == 1 and back[0] == b)
    check("\"%s\" is described by its description labels" % name,
          " ".join(t.name for t in targets(b, pyatspi.RELATION_DESCRIBED_BY)) == description)

hidden = child_named(menu, pyatspi.ROLE_PUSH_BUTTON, "Install DirectX Media")
check("the hidden button is not in the tree", hidden is None)

close = child_named(menu, pyatspi.ROLE_PUSH_BUTTON, "Close")
check("\"Close\" is a push button", close is not None)
if close is not None:
    s = close.getState()
    check("\"Close\" has the focus at the start and is the default button",
          s.contains(pyatspi.STATE_FOCUSED) and s.contains(pyatspi.STATE_IS_DEFAULT))
    ext = close.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    want = tuple(int(v) for v in sys.argv[1:5])
    check("\"Close\" lies where the screen shows it", (ext.x, ext.y, ext.width, ext.height) == want,
          "%s, the screen: %s" % ((ext.x, ext.y, ext.width, ext.height), want))
    win = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check("\"Close\" lies inside the window's extents",
          win.x <= ext.x and win.y <= ext.y and ext.x + ext.width <= win.x + win.width and
          ext.y + ext.height <= win.y + win.height)
    at = menu.queryComponent().getAccessibleAtPoint(ext.x + 2, ext.y + 2, pyatspi.DESKTOP_COORDS)
    check("the object at a point of \"Close\" is \"Close\"", at == close)

link = child_named(menu, pyatspi.ROLE_LINK, "www.quillmoor.example")
check("the link is a link named by its text", link is not None)
if link is not None:
    check("the link gives its address", link.queryHyperlink().getURI(0) == "http://www.quillmoor.example")
    check("the link is focusable", link.getState().contains(pyatspi.STATE_FOCUSABLE))

# Tab from "Close" visits the page from the top, then comes back to "Close": each move is a
# focus event on the object that got the focus.
focused = []


def on_focus(event):
    if event.detail1 == 1:
        focused.append(event.source.name)


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
keys = ["Tab"] * 6


def press():
    if keys:
        subprocess.run(["xdotool", "key", keys.pop(0)], check=False)
        return True
    GLib.timeout_add(1500, lambda: pyatspi.Registry.stop())
    return False


GLib.timeout_add(500, press)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
order = ["Install Quillmoor", "Install QuickTime", "Install Tutorial", "Explore Movies", "www.quillmoor.example",
         "Close"]
check("Tab's focus events arrive in reading order, back to \"Close\"", focused == order, repr(focused))

# A reader may move the focus itself: the dialog manager moves it, as Tab would.
if link is not None:
    check("the reader gives the link the focus", link.queryComponent().grabFocus() and
          link.getState().contains(pyatspi.STATE_FOCUSED))

# The default actions run as clicks do: the link hands its address to the opener, the
# Quillmoor button starts its installer (the callers check the logs).
if link is not None:
    check("the link's action is taken", link.queryAction().doAction(0))
product = child_named(menu, pyatspi.ROLE_PUSH_BUTTON, "Install Quillmoor")
if product is not None:
    check("the Quillmoor button's action is taken", product.queryAction().doAction(0))

sys.exit(failures)
