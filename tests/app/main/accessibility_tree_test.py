#!/usr/bin/env python3
"""Reads the app's accessibility tree over AT-SPI, as a screen reader does.

The app runs against the demo backend under the display and session of the
caller (xvfb-run, scripts/with-keyring, scripts/with-atspi), once in English
and once in Arabic. It is driven only through what assistive technology may
do (press actions, text set in fields): the home signed out, a course's
details, the checkout (after signing in from "Buy Now") and the course
viewer. On each screen every object that takes the focus or can be pressed
must have a role that says what it is and a name in the interface's
language; the names spoken are printed per screen.

    accessibility_tree_test.py --build BUILD_DIR
Exit 0 when every screen passes, 1 on a fault, 77 when no display or bus.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:  # the dependency is in scripts/deps.txt
    # Debian's package is for Debian's interpreter, which another one first
    # on the path (a virtual environment) may hide.
    SYSTEM_PYTHON = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.access(SYSTEM_PYTHON, os.X_OK):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("pyatspi is missing (python3-pyatspi)", file=sys.stderr)
    sys.exit(77)

# A guard against a screen that never comes, not a measure: every wait ends
# as soon as what it waits for shows.
LIMIT_S = 60

# Roles that say nothing of what an object does.
MUTE_ROLES = {pyatspi.ROLE_FILLER, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID, pyatspi.ROLE_PANEL,
              pyatspi.ROLE_REDUNDANT_OBJECT}

TEXTS = {
    "en": {"explore": "Explore", "buy": "Buy Now", "login": "Login", "continue": "Continue Learning",
           "back": "Back", "pay": "Proceed to Payment"},
    "ar": {"explore": "الاستكشاف", "buy": "اشترِ الآن", "login": "تسجيل الدخول", "continue": "تابع التعلّم",
           "back": "رجوع", "pay": "المتابعة إلى الدفع"},
}
COURSE_TO_BUY = {"en": "Calculus I", "ar": "التفاضل والتكامل 1"}
COURSE_ENROLLED = {"en": "Data Structures 101", "ar": "هياكل البيانات 101"}
LEARNER = ("learner@norvelanta.test", "Learner#2024")


def wait_for(what, find):
    deadline = time.monotonic() + LIMIT_S
    while True:
        try:
            found = find()
        except Exception:  # an object may go while it is read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.2)


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(acc, depth=0):
    """The showing objects under `acc`, depth first."""
    if depth > 200:
        return
    for i in range(acc.childCount):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None or not showing(child):
            continue
        yield child
        yield from walk(child, depth + 1)


def actions_of(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i).lower() for i in range(action.nActions)]


def actionable(acc):
    state = acc.getState()
    if not state.contains(pyatspi.STATE_ENABLED) and not state.contains(pyatspi.STATE_SENSITIVE):
        return False
    if state.contains(pyatspi.STATE_FOCUSABLE):
        return True
    return any(name in ("press", "toggle", "click") for name in actions_of(acc))


def read_screen(app, title, language):
    """The actionable objects of the window on top: (role, name)."""
    seen = []
    faults = []
    for acc in walk(app):
        try:
            if not actionable(acc):
                continue
            role, name = acc.getRole(), (acc.name or "").strip()
            seen.append((acc.getRoleName(), name))
            if role in MUTE_ROLES or not name:
                faults.append("%s: %s \"%s\"" % (title, acc.getRoleName(), name))
        except Exception:
            continue
    with_role = sum(1 for role, _ in seen if role not in ("filler", "unknown", "panel", "invalid"))
    with_name = sum(1 for _, name in seen if name)
    print("%s (%s): %d actionable, %d with a role, %d with a name" % (title, language, len(seen), with_role,
                                                                      with_name))
    for role, name in seen:
        print("  %s: %s" % (role, name))
    return faults


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "toggle", "click"):
            try:
                action.doAction(i)
            except Exception:
                # A press that replaces its page can take the object with it
                # before the reply; what the press does is waited for next.
                pass
            return
    raise AssertionError("%s has no press action" % acc.name)


def find(app, predicate):
    for acc in walk(app):
        try:
            if predicate(acc):
                return acc
        except Exception:
            continue
    return None


def button(app, name_part):
    return find(app, lambda a: a.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)
                and name_part in (a.name or ""))


def named(app, name):
    return find(app, lambda a: (a.name or "").strip() == name and actionable(a))


def sign_in_fields(app):
    """The e-mail and the password field, in that order, once both show."""
    fields = [a for a in walk(app) if a.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
                                                      pyatspi.ROLE_PASSWORD_TEXT)
              and a.getState().contains(pyatspi.STATE_EDITABLE)]
    password = next((a for a in fields if a.getRole() == pyatspi.ROLE_PASSWORD_TEXT), None)
    if password is None and len(fields) == 2:
        password = fields[1]
    others = [a for a in fields if a is not password]
    if password is None or not others:
        return None
    return others[0], password


def set_text(acc, text):
    acc.queryEditableText().setTextContents(text)


def start_backend(build, env):
    backend = subprocess.Popen([os.path.join(build, "tools/demo-backend/demo-backend"), "--port", "0"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    line = backend.stdout.readline()
    match = re.search(r"listening on (\S+)", line)
    if not match:
        backend.kill()
        raise AssertionError("the demo backend did not start: " + line)
    return backend, match.group(1)


def run_language(build, language):
    scratch = tempfile.mkdtemp(prefix="norvelanta-a11y-")
    env = dict(os.environ)
    for key, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                     ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        env[key] = os.path.join(scratch, sub)
        os.makedirs(env[key], mode=0o700)
    config = os.path.join(env["XDG_CONFIG_HOME"], "norvelanta")
    os.makedirs(config)
    with open(os.path.join(config, "preferences.json"), "w", encoding="utf-8") as out:
        json.dump({"locale": language, "onboarding_seen": True}, out)
    # The videos the backend makes are kept where the caller keeps them.
    env["XDG_CACHE_HOME"] = os.environ.get("XDG_CACHE_HOME", os.path.join(os.path.expanduser("~"), ".cache"))
    backend, url = start_backend(build, env)
    env.update({
        "NORVELANTA_BASE_URL": url,
        "NORVELANTA_REMOTE_CONFIG_ENDPOINT": url,
        "NORVELANTA_FIREBASE_PROJECT_ID": "norvelanta-demo",
        "NORVELANTA_FIREBASE_APP_ID": "1:000000000000:web:demo",
        "NORVELANTA_FIREBASE_API_KEY": "demo-key",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_QPA_PLATFORM": "xcb",
        "QTWEBENGINE_DISABLE_SANDBOX": "1",
    })
    app_process = subprocess.Popen([os.path.join(build, "norvelanta")], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
    texts = TEXTS[language]
    faults = []
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def the_app():
            for app in desktop:
                if app is not None and app.get_process_id() == app_process.pid:
                    return app
            return None

        app = wait_for("the app on the bus", the_app)
        wait_for("the home", lambda: named(app, texts["explore"]))
        card = wait_for("a course on the home", lambda: button(app, COURSE_TO_BUY[language]))
        faults += read_screen(app, "home", language)

        press(card)
        buy = wait_for("the course's details", lambda: button(app, texts["buy"]))
        faults += read_screen(app, "details", language)

        press(buy)
        login = wait_for("the sign-in", lambda: button(app, texts["login"]))
        email, password = wait_for("the sign-in's fields", lambda: sign_in_fields(app))
        set_text(email, LEARNER[0])
        set_text(password, LEARNER[1])
        press(login)
        wait_for("the checkout", lambda: button(app, texts["pay"]))
        faults += read_screen(app, "checkout", language)

        # Back to the home, then a course the learner is enrolled in.
        wait_for("the home again", lambda: press_back_until(app, texts))
        press(wait_for("an enrolled course", lambda: button(app, COURSE_ENROLLED[language])))
        press(wait_for("Continue Learning", lambda: button(app, texts["continue"])))
        wait_for("the viewer", lambda: button(app, texts["continue"]) is None and button(app, texts["back"]))
        faults += read_screen(app, "viewer", language)
    finally:
        app_process.send_signal(signal.SIGTERM)
        try:
            app_process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            app_process.kill()
        backend.send_signal(signal.SIGTERM)
        try:
            backend.wait(timeout=20)
        except subprocess.TimeoutExpired:
            backend.kill()
        shutil.rmtree(scratch, ignore_errors=True)
    return faults


def press_back_until(app, texts):
    """True once the home's course strip shows; presses Back otherwise."""
    if named(app, texts["explore"]) and button(app, COURSE_ENROLLED["en"] if texts is TEXTS["en"]
                                                else COURSE_ENROLLED["ar"]):
        return True
    back = named(app, texts["back"])
    if back is not None:
        press(back)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--language", action="append", choices=["en", "ar"])
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("no display: run under xvfb-run", file=sys.stderr)
        return 77
    faults = []
    for language in args.language or ["en", "ar"]:
        faults += run_language(os.path.abspath(args.build), language)
    for fault in faults:
        print("fault: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
