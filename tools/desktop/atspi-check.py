#!/usr/bin/env python3
"""The console as a screen reader sees it on the desktop's accessibility bus (AT-SPI).

Starts the simulated unit and the console on its terminal, then, through AT-SPI only:
reads the live data page (a value box's value changes and is announced, the window's
buttons and status line are named, the bars are named after their labels), presses the
"Freeze" key button and checks that
the unit received its key code and the page's label says so, opens the fault page
from the tree menu, presses "Clear faults", reads the unit's question in its message
box and answers NO through the box's button; opens the closed "Settings" branch (which
reads as expandable) and its vehicle page, whose field and Change buttons are named after
their labels and choices; then presses the maximise button and hears
its name change with the window's state.

usage: atspi-check.py ORBANEX SIMUNIT   (under an X server and a session D-Bus)
Exits 77 (skipped) when the AT-SPI bindings are not installed.
"""
import os
import subprocess
import sys
import tempfile
import time
import warnings

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as missing:
    print(f"AT-SPI check skipped: {missing} (./dev installs tools/debian-packages.txt)")
    sys.exit(77)

TIMEOUT = 60.0
FREEZE_KEY = 0x0B0101  # page 11, key 1
CLEAR_FAULTS_KEY = 0x290102  # page 41, key 2


class CheckFailed(Exception):
    pass


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true, serving AT-SPI events meanwhile."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pump()
        try:
            found = probe()
        except GLib.Error:
            found = None  # an object that went away while it was read
        if found:
            return found
        time.sleep(0.1)
    raise CheckFailed(f"timed out waiting for {what}")


def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for index in range(count):
        try:
            child = node.get_child_at_index(index)
        except GLib.Error:
            continue
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def find(root, role, name=None, showing=False):
    for node in descendants(root):
        if node.get_role() != role:
            continue
        if name is not None and node.get_name() != name:
            continue
        if showing and not node.get_state_set().contains(Atspi.StateType.SHOWING):
            continue
        return node
    return None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def action_name(node, index):
    # The only call that gives the action's name as the application states it; the
    # bindings mark it deprecated without a replacement.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return Atspi.Action.get_action_name(node, index)


def press(node):
    for index in range(Atspi.Action.get_n_actions(node)):
        if action_name(node, index).lower() == "press":
            Atspi.Action.do_action(node, index)
            return
    raise CheckFailed(f"{node.get_name()!r} offers no press action")


def console_application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "orbanex":
            # Live values: read them from the console each time, never from a cache.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def unit_heard(log_path, code):
    with open(log_path, encoding="utf-8", errors="replace") as log:
        return f"Key {code:06x}" in log.read()


def check(orbanex, log_path):
    app = wait_for("the console on the accessibility bus", console_application)
    print("found the console's application")

    ready = wait_for(
        "the status line to say the unit is ready",
        lambda: (lambda bar: bar if bar and "ready" in bar.get_name() else None)(find(app, Atspi.Role.STATUS_BAR)),
    )
    print(f"status line: {ready.get_name()!r}")
    for name in ("Close", "Minimise", "Com setting", "info"):
        if not find(app, Atspi.Role.PUSH_BUTTON, name):
            raise CheckFailed(f"no push button named {name!r}")
    if not (find(app, Atspi.Role.PUSH_BUTTON, "Maximise") or find(app, Atspi.Role.PUSH_BUTTON, "Restore")):
        raise CheckFailed("no maximise button")

    speed = wait_for(
        "the value box 'Engine speed (rpm)' with a value",
        lambda: (lambda box: box if box and text_of(box) else None)(
            find(app, Atspi.Role.LABEL, "Engine speed (rpm)")
        ),
    )
    announced = []
    listener = Atspi.EventListener.new(lambda event: announced.append(event.source.get_name()))
    listener.register("object:text-changed")
    first = text_of(speed)
    wait_for("the engine speed to change", lambda: text_of(speed) != first)
    wait_for("the engine speed's change to be announced", lambda: "Engine speed (rpm)" in announced)
    listener.deregister("object:text-changed")
    print(f"engine speed read live: {first!r} -> {text_of(speed)!r}, changes announced")

    # The throttle bar runs to 100, the boost bar to 250.
    def progress_bars():
        bars = [node for node in descendants(app) if node.get_role() == Atspi.Role.PROGRESS_BAR]
        readings = sorted((Atspi.Value.get_maximum_value(bar), Atspi.Value.get_current_value(bar)) for bar in bars)
        return readings if [maximum for maximum, _ in readings] == [100.0, 250.0] else None

    readings = wait_for("the page's two progress bars with their ranges", progress_bars)
    print(f"progress bars read as (maximum, value): {readings}")
    for name in ("Throttle", "Boost"):
        if not find(app, Atspi.Role.PROGRESS_BAR, name, showing=True):
            raise CheckFailed(f"no progress bar named {name!r} after its label")

    freeze = find(app, Atspi.Role.PUSH_BUTTON, "Freeze", showing=True)
    if not freeze:
        raise CheckFailed("no key button 'Freeze' on the live data page")
    press(freeze)
    wait_for("the unit to receive the Freeze key", lambda: unit_heard(log_path, FREEZE_KEY))
    wait_for("the page's label to say 'Frozen'", lambda: find(app, Atspi.Role.LABEL, "Frozen", showing=True))
    print("pressed 'Freeze': the unit received its key code and the page says 'Frozen'")

    wait_for("the console to be ready again", lambda: "ready" in find(app, Atspi.Role.STATUS_BAR).get_name())
    press(find(app, Atspi.Role.PUSH_BUTTON, "Fault memory"))
    clear = wait_for(
        "the fault page's 'Clear faults' key", lambda: find(app, Atspi.Role.PUSH_BUTTON, "Clear faults", showing=True)
    )
    # Showing the page sends its automatic key; the console takes no other until the unit took it.
    wait_for("the console to be ready again", lambda: "ready" in find(app, Atspi.Role.STATUS_BAR).get_name())
    press(clear)
    wait_for("the unit to receive the Clear faults key", lambda: unit_heard(log_path, CLEAR_FAULTS_KEY))
    question = wait_for(
        "the unit's question", lambda: find(app, Atspi.Role.ALERT, showing=True) or find(app, Atspi.Role.ALERT)
    )
    if question.get_description() != "Clear all fault codes?":
        raise CheckFailed(f"the question reads {question.get_description()!r}")
    no = find(question, Atspi.Role.PUSH_BUTTON, "NO")
    if not no or not find(question, Atspi.Role.PUSH_BUTTON, "YES"):
        raise CheckFailed("the question has no YES and NO buttons")
    press(no)
    wait_for(
        "the page to show the answer NO",
        lambda: find(app, Atspi.Role.LABEL, "Second answer or cancelled", showing=True),
    )
    print("read the unit's question 'Clear all fault codes?' and answered NO through its button")

    # The vehicle page, through the closed "Settings" branch: the branch says it expands, the
    # page's text field is named after its label and each Change button after its choice.
    settings = find(app, Atspi.Role.PUSH_BUTTON, "Settings")
    states = settings.get_state_set()
    if not states.contains(Atspi.StateType.EXPANDABLE) or states.contains(Atspi.StateType.EXPANDED):
        raise CheckFailed("the closed branch 'Settings' does not read as expandable and closed")
    press(settings)
    wait_for("the branch 'Settings' to read as open",
             lambda: find(app, Atspi.Role.PUSH_BUTTON, "Settings").get_state_set().contains(Atspi.StateType.EXPANDED))
    vehicle = wait_for("the menu entry 'Vehicle'", lambda: find(app, Atspi.Role.PUSH_BUTTON, "Vehicle", showing=True))
    wait_for("the console to be ready again", lambda: "ready" in find(app, Atspi.Role.STATUS_BAR).get_name())
    press(vehicle)
    wait_for("the text field 'VIN'", lambda: find(app, Atspi.Role.TEXT, "VIN", showing=True))
    for name in ("Change Gearbox", "Change Market"):
        if not find(app, Atspi.Role.PUSH_BUTTON, name, showing=True):
            raise CheckFailed(f"no push button named {name!r}")
    unnamed = [
        node.get_role_name()
        for node in descendants(app)
        if node.get_role() in (Atspi.Role.TEXT, Atspi.Role.PROGRESS_BAR, Atspi.Role.LIST)
        and node.get_state_set().contains(Atspi.StateType.SHOWING)
        and not node.get_name()
    ]
    if unnamed:
        raise CheckFailed(f"unnamed controls on the vehicle page: {unnamed}")
    print("the vehicle page reads 'VIN', 'Change Gearbox' and 'Change Market'; every field is named")

    # The maximise button is named after what it does next; a press changes the window's
    # state, and with it the name, which a screen reader hears.
    maximise = find(app, Atspi.Role.PUSH_BUTTON, "Maximise") or find(app, Atspi.Role.PUSH_BUTTON, "Restore")
    before = maximise.get_name()
    after = "Maximise" if before == "Restore" else "Restore"
    renamed = []
    listener = Atspi.EventListener.new(lambda event: renamed.append(event.source.get_name()))
    listener.register("object:property-change:accessible-name")
    press(maximise)
    wait_for(f"the {before!r} button to read {after!r}", lambda: maximise.get_name() == after)
    wait_for(f"the new name {after!r} to be announced", lambda: after in renamed)
    listener.deregister("object:property-change:accessible-name")
    print(f"pressed {before!r}: the button now reads {after!r}, and the change was announced")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    orbanex, simunit = sys.argv[1:]
    Atspi.init()
    scratch = tempfile.mkdtemp(prefix="atspi-check-")
    log_path = os.path.join(scratch, "simunit.log")
    with open(log_path, "w", encoding="utf-8") as log:
        unit = subprocess.Popen([simunit], stdout=subprocess.PIPE, stderr=log, text=True)
    console = None
    try:
        terminal = unit.stdout.readline().strip()
        if not terminal:
            raise CheckFailed("the simulated unit gave no terminal")
        environment = dict(os.environ, ORBANEX_DEVICE=terminal, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        console = subprocess.Popen([orbanex], env=environment)
        check(orbanex, log_path)
        if console.poll() is not None:
            raise CheckFailed(f"the console ended with status {console.returncode}")
        print("AT-SPI check passed")
        return 0
    except CheckFailed as failure:
        print(f"AT-SPI check failed: {failure}", file=sys.stderr)
        with open(log_path, encoding="utf-8", errors="replace") as log:
            sys.stderr.write(log.read())
        return 1
    finally:
        for process in (console, unit):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()


if __name__ == "__main__":
    sys.exit(main())
