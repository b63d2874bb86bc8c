#!/usr/bin/env python3
"""Reads the app's accessibility tree over AT-SPI, as a screen reader does.

The app runs against the demo backend under the display and session of the
caller (xvfb-run, scripts/with-keyring, scripts/with-atspi), once in English
and once in Arabic. It is driven only through what assistive technology may
do (press actions, text set in fields, the Esc key): the home signed out,
search with its filter sheet, a course's details, the sign-in (from "Buy
Now"), a registration from there through its four-digit code to its
success and back, the checkout with the online methods' sheet and the manual transfer
with a receipt chosen in the file dialog, its result screen, the course
viewer with its questions and reviews, a quiz answered and handed in with
its result and the review of its answers, the profile and the downloads,
a course a coupon makes free enrolled in to the payment's success, and,
signed out, a forgotten password reset through its code to its
success. On
each screen every object that takes the focus or can be pressed must have a
role that says what it is and a name in the interface's language, no two
actionable objects may share a name, and while a sheet or dialog is open
nothing it covers may be read; after every page change and every overlay
closing some object must hold the focus. The names spoken are printed per
screen.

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
           "back": "Back", "pay": "Proceed to Payment", "search": "Search", "filter": "Filter courses",
           "apply_filters": "Apply filters", "online": "Online payment", "manual": "Manual transfer",
           "upload": "Upload Receipt", "submit_payment": "Submit Payment", "chosen": "Receipt chosen: ",
           "under_review": "Payment Under Review", "back_to_course": "Back to course", "profile": "Profile",
           "downloads": "Downloads", "reviews": "Reviews", "questions": "Q&A", "ask": "Ask a question",
           "create_account": "Create account", "create": "Create", "verify": "Verify",
           "back_to_login": "Back To Login", "sections": ("Core ideas",), "quiz": "Quiz: Stacks and queues",
           "submit_answers": "Submit answers", "review_answers": "Review answers", "logout": "Logout",
           "forgot": "Forgot Password?", "send_code": "Send Code", "reset": "Reset Password", "apply": "Apply",
           "enrol": "Enroll now"},
    "ar": {"explore": "الاستكشاف", "buy": "اشترِ الآن", "login": "تسجيل الدخول", "continue": "تابع التعلّم",
           "back": "رجوع", "pay": "المتابعة إلى الدفع", "search": "بحث", "filter": "تصفية الدورات",
           "apply_filters": "تطبيق التصفية", "online": "الدفع الإلكتروني", "manual": "تحويل يدوي",
           "upload": "رفع الإيصال", "submit_payment": "إرسال الدفع", "chosen": "الإيصال المختار: ",
           "under_review": "الدفع قيد المراجعة", "back_to_course": "العودة إلى الدورة",
           "profile": "الملف الشخصي", "downloads": "التنزيلات", "reviews": "التقييمات", "questions": "أسئلة وأجوبة",
           "ask": "اطرح سؤالاً", "create_account": "إنشاء حساب", "create": "إنشاء", "verify": "تحقق",
           "back_to_login": "العودة إلى تسجيل الدخول", "sections": ("الأفكار الأساسية",),
           "quiz": "اختبار: المكدسات والطوابير", "submit_answers": "إرسال الإجابات", "review_answers": "مراجعة الإجابات",
           "logout": "تسجيل الخروج", "forgot": "نسيت كلمة المرور؟", "send_code": "إرسال الرمز",
           "reset": "إعادة تعيين كلمة المرور", "apply": "تطبيق", "enrol": "سجّل الآن"},
}
# The file dialog's accept button (Qt's own dialog, in either language).
OPEN_NAMES = ("Open", "Choose", "فتح", "اختيار", "اختر")
# Roles of objects one presses, whose names must tell them apart.
PRESSED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_RADIO_BUTTON,
                 pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_LINK, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM,
                 pyatspi.ROLE_COMBO_BOX}
COURSE_TO_BUY = {"en": "Calculus I", "ar": "التفاضل والتكامل 1"}
COURSE_ENROLLED = {"en": "Data Structures 101", "ar": "هياكل البيانات 101"}
COURSE_FREED = {"en": "Linear Algebra", "ar": "الجبر الخطي"}
LEARNER = ("learner@norvelanta.test", "Learner#2024")


def wait_for(what, find, limit=LIMIT_S):
    deadline = time.monotonic() + limit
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


def walk_in_lists(acc, in_list=None, depth=0):
    """The showing objects under `acc` with the list each lies in (None)."""
    if depth > 200:
        return
    for i in range(acc.childCount):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None or not showing(child):
            continue
        yield child, in_list
        try:
            inner = child.path if child.getRole() == pyatspi.ROLE_LIST else in_list
        except Exception:
            inner = in_list
        yield from walk_in_lists(child, inner, depth + 1)


def read_screen(app, title, language, covered=None):
    """The faults of the window on top: unnamed or mute actionable objects,
    names two pressed objects of one list (or of the page outside its lists)
    share, and (while a sheet or dialog is open) objects of `covered` (read
    before it opened) still read. The same course in two strips of the home
    is one course twice, each strip a list of its own."""
    seen = []
    faults = []
    names = {}
    paths = set()
    for acc, in_list in walk_in_lists(app):
        try:
            if not actionable(acc):
                continue
            role, name = acc.getRole(), (acc.name or "").strip()
            seen.append((acc.getRoleName(), name))
            paths.add(acc.path)
            if role in MUTE_ROLES or not name:
                faults.append("%s: %s \"%s\"" % (title, acc.getRoleName(), name))
            if role in PRESSED_ROLES and name:
                names[(in_list, name)] = names.get((in_list, name), 0) + 1
        except Exception:
            continue
    for (_, name), count in names.items():
        if count > 1:
            faults.append("%s: %d pressed objects named \"%s\"" % (title, count, name))
    if covered is not None:
        still = paths & covered
        if still:
            faults.append("%s: %d objects the overlay covers are still read" % (title, len(still)))
    with_role = sum(1 for role, _ in seen if role not in ("filler", "unknown", "panel", "invalid"))
    with_name = sum(1 for _, name in seen if name)
    print("%s (%s): %d actionable, %d with a role, %d with a name" % (title, language, len(seen), with_role,
                                                                      with_name))
    for role, name in seen:
        print("  %s: %s" % (role, name))
    return faults


def read_paths(app):
    """The actionable objects read now, by their paths."""
    paths = set()
    for acc in walk(app):
        try:
            if actionable(acc):
                paths.add(acc.path)
        except Exception:
            continue
    return paths


def focused(app):
    """The object holding the focus, if any."""
    return find(app, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED))


def focus_after(app, what, faults):
    """A fault unless some object takes the focus after `what`."""
    try:
        wait_for("the focus after " + what, lambda: focused(app), limit=10)
    except AssertionError:
        faults.append("no focused object after " + what)


def press_key(keysym_name):
    """Presses a key as the keyboard would (through the display)."""
    keysyms = {"Escape": 0xff1b}
    pyatspi.Registry.generateKeyboardEvent(keysyms[keysym_name], None, pyatspi.KEY_SYM)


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


def editable_fields(app, count):
    """The editable text fields shown, in reading order, once `count` show."""
    fields = [a for a in walk(app) if a.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
                                                      pyatspi.ROLE_PASSWORD_TEXT)
              and a.getState().contains(pyatspi.STATE_EDITABLE)]
    return fields if len(fields) == count else None


def code_shown(app):
    """The four-digit code the page's message names (the demo's), if any."""
    for acc in walk(app):
        for text in (acc.name or "", acc.description or ""):
            match = re.search(r"(?<!\d)(\d{4})(?!\d)", text)
            if match:
                return str(int(match.group(1))).zfill(4)
    return None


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
        focus_after(app, "the home opened", faults)

        # Search, and its filter sheet over it.
        press(named(app, texts["search"]))
        filter_button = wait_for("search's filter", lambda: named(app, texts["filter"]))
        faults += read_screen(app, "search", language)
        below = read_paths(app)
        press(filter_button)
        apply = wait_for("the filter sheet", lambda: named(app, texts["apply_filters"]))
        faults += read_screen(app, "filter sheet", language, covered=below)
        press(apply)
        wait_for("the sheet closed", lambda: named(app, texts["apply_filters"]) is None)
        focus_after(app, "the filter sheet closed", faults)
        press(named(app, texts["explore"]))
        card = wait_for("the home again", lambda: button(app, COURSE_TO_BUY[language]))

        press(card)
        buy = wait_for("the course's details", lambda: button(app, texts["buy"]))
        faults += read_screen(app, "details", language)
        focus_after(app, "the details opened", faults)

        press(buy)
        login = wait_for("the sign-in", lambda: button(app, texts["login"]))
        email, password = wait_for("the sign-in's fields", lambda: sign_in_fields(app))
        faults += read_screen(app, "sign-in", language)
        focus_after(app, "the sign-in opened", faults)

        # A new account from here, through its four-digit code to its
        # success, and back to this sign-in.
        press(named(app, texts["create_account"]))
        create = wait_for("the registration", lambda: named(app, texts["create"]))
        fields = wait_for("the registration's fields", lambda: editable_fields(app, 5))
        faults += read_screen(app, "registration", language)
        focus_after(app, "the registration opened", faults)
        for field, value in zip(fields, ("Nour Adel", "nour.%s@norvelanta.test" % language, "1001234567",
                                         "Nour#2024", "Nour#2024")):
            set_text(field, value)
        press(create)
        verify = wait_for("the code screen", lambda: named(app, texts["verify"]))
        faults += read_screen(app, "code", language)
        focus_after(app, "the code screen opened", faults)
        code = wait_for("the code in the message", lambda: code_shown(app))
        for digit in code:
            pyatspi.Registry.generateKeyboardEvent(0x30 + int(digit), None, pyatspi.KEY_SYM)
        try:
            wait_for("the code sent by itself", lambda: named(app, texts["back_to_login"]), limit=5)
        except AssertionError:
            press(named(app, texts["verify"]))
        back_to_login = wait_for("the registration's success", lambda: named(app, texts["back_to_login"]))
        faults += read_screen(app, "registration success", language)
        focus_after(app, "the registration's success opened", faults)
        press(back_to_login)
        login = wait_for("the sign-in again", lambda: button(app, texts["login"]))
        email, password = wait_for("the sign-in's fields again", lambda: sign_in_fields(app))
        focus_after(app, "the sign-in came back", faults)
        set_text(email, LEARNER[0])
        set_text(password, LEARNER[1])
        press(login)
        pay = wait_for("the checkout", lambda: button(app, texts["pay"]))
        faults += read_screen(app, "checkout", language)
        focus_after(app, "the checkout opened", faults)

        # The online methods' sheet over the checkout, closed with Esc.
        press(wait_for("the online way", lambda: named(app, texts["online"])))
        below = read_paths(app)
        press(button(app, texts["pay"]))
        wait_for("the methods' sheet", lambda: read_paths(app) - below, limit=30)
        time.sleep(1)  # its list comes after the sheet
        faults += read_screen(app, "methods sheet", language, covered=below)
        press_key("Escape")
        pay = wait_for("the sheet closed", lambda: button(app, texts["pay"]), limit=30)
        focus_after(app, "the methods' sheet closed", faults)

        # The manual transfer, its receipt chosen in the file dialog.
        press(wait_for("the manual way", lambda: named(app, texts["manual"])))
        press(button(app, texts["pay"]))
        zone = wait_for("the manual transfer", lambda: named(app, texts["upload"]))
        faults += read_screen(app, "manual transfer", language)
        focus_after(app, "the manual transfer opened", faults)
        receipt = os.path.join(scratch, "receipt.png")
        with open(receipt, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + b"\0" * 64)
        press(zone)
        dialog = wait_for("the file dialog", lambda: find(app, lambda a: a.getRole() in (
            pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER) and showing(a)))
        entry = wait_for("the file's name", lambda: find(dialog, lambda a: a.getRole() in (
            pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and a.getState().contains(pyatspi.STATE_EDITABLE)
            and a.getState().contains(pyatspi.STATE_FOCUSED)) or find(dialog, lambda a: a.getRole() in (
            pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and a.getState().contains(pyatspi.STATE_EDITABLE)))
        set_text(entry, receipt)
        # Its accept button: the default one, whatever the language calls it.
        press(wait_for("the dialog's Open", lambda: find(dialog, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and (
            a.getState().contains(pyatspi.STATE_IS_DEFAULT) or (a.name or "").strip() in OPEN_NAMES))))
        wait_for("the receipt read out", lambda: texts["chosen"] in (named(app, texts["upload"]).description or ""))
        focus_after(app, "the file dialog closed", faults)
        press(button(app, texts["submit_payment"]))
        wait_for("the result screen", lambda: button(app, texts["back_to_course"]))
        faults += read_screen(app, "payment under review", language)
        focus_after(app, "the result screen opened", faults)

        # Back to the home, then a course the learner is enrolled in.
        press(button(app, texts["back_to_course"]))
        wait_for("the home again", lambda: press_back_until(app, texts))
        press(wait_for("an enrolled course", lambda: button(app, COURSE_ENROLLED[language])))
        press(wait_for("Continue Learning", lambda: button(app, texts["continue"])))
        wait_for("the viewer", lambda: button(app, texts["continue"]) is None and button(app, texts["back"]))
        faults += read_screen(app, "viewer", language)
        focus_after(app, "the viewer opened", faults)

        for card_name, title in (("questions", "Q&A"), ("reviews", "reviews")):
            press(wait_for("the viewer's " + title, lambda: button(app, texts[card_name])))
            wait_for(title, lambda: button(app, texts[card_name]) is None and named(app, texts["back"]))
            time.sleep(1)  # its list comes after the page
            faults += read_screen(app, title, language)
            focus_after(app, title + " opened", faults)
            press(named(app, texts["back"]))
            wait_for("the viewer again", lambda: button(app, texts[card_name]))
            focus_after(app, title + " closed", faults)

        # A quiz from the viewer: answered, handed in, its result, and the
        # review of its answers.
        for section in texts["sections"]:
            if not button(app, texts["quiz"]):
                press(wait_for("the section " + section, lambda: named(app, section)))
        press(wait_for("the section's quiz", lambda: button(app, texts["quiz"])))
        submit = wait_for("the quiz", lambda: named(app, texts["submit_answers"]))
        time.sleep(1)  # its questions come after the page
        faults += read_screen(app, "quiz", language)
        focus_after(app, "the quiz opened", faults)
        for radio in [a for a in walk(app) if a.getRole() == pyatspi.ROLE_RADIO_BUTTON]:
            if not radio.getState().contains(pyatspi.STATE_CHECKED):
                press(radio)
        press(submit)
        review = wait_for("the quiz's result", lambda: named(app, texts["review_answers"]))
        faults += read_screen(app, "quiz result", language)
        focus_after(app, "the quiz's result opened", faults)
        press(review)
        wait_for("the review of the answers", lambda: named(app, texts["review_answers"]) is None
                 and named(app, texts["back"]))
        time.sleep(1)  # its answers come after the page
        faults += read_screen(app, "answers' review", language)
        focus_after(app, "the answers' review opened", faults)

        # The profile, then the downloads from it.
        wait_for("the home again", lambda: press_back_until(app, texts))
        press(named(app, texts["profile"]))
        downloads = wait_for("the profile", lambda: button(app, texts["downloads"]))
        faults += read_screen(app, "profile", language)
        press(downloads)
        wait_for("the downloads", lambda: button(app, texts["downloads"]) is None and named(app, texts["back"]))
        faults += read_screen(app, "downloads", language)
        focus_after(app, "the downloads opened", faults)

        # A course the coupon makes free, enrolled in from its checkout: the
        # payment's success.
        press(named(app, texts["back"]))
        press(wait_for("the profile again", lambda: named(app, texts["explore"])))
        press(wait_for("a course to enrol in", lambda: button(app, COURSE_FREED[language])))
        press(wait_for("its details", lambda: button(app, texts["buy"])))
        wait_for("its checkout", lambda: button(app, texts["pay"]))
        (coupon,) = wait_for("the coupon field", lambda: editable_fields(app, 1))
        set_text(coupon, "FREE100")
        press(named(app, texts["apply"]))
        press(wait_for("the free enrolment", lambda: named(app, texts["enrol"]), limit=30))
        wait_for("the payment's success", lambda: button(app, texts["back_to_course"]))
        faults += read_screen(app, "payment success", language)
        focus_after(app, "the payment's success opened", faults)
        press(button(app, texts["back_to_course"]))
        wait_for("the home again", lambda: press_back_until(app, texts))
        press(named(app, texts["profile"]))

        # Signed out from the profile, the new account's password is reset
        # through a code to its success.
        logout = wait_for("the profile again", lambda: named(app, texts["logout"]))
        below = read_paths(app)
        press(logout)
        wait_for("the logout dialog", lambda: read_paths(app) - below, limit=30)
        press(wait_for("the dialog's Logout", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                                          and (a.name or "").strip() == texts["logout"])))

        def forgot_shown():
            forgot = named(app, texts["forgot"])
            if forgot is None and named(app, texts["login"]) is not None:
                press(named(app, texts["login"]))
            return forgot

        press(wait_for("the sign-in after signing out", forgot_shown))
        send = wait_for("the forgotten password", lambda: named(app, texts["send_code"]))
        (address,) = wait_for("its e-mail field", lambda: editable_fields(app, 1))
        faults += read_screen(app, "forgotten password", language)
        focus_after(app, "the forgotten password opened", faults)
        set_text(address, "nour.%s@norvelanta.test" % language)
        press(send)
        wait_for("the reset's code screen", lambda: named(app, texts["verify"]))
        code = wait_for("the reset's code in the message", lambda: code_shown(app))
        for digit in code:
            pyatspi.Registry.generateKeyboardEvent(0x30 + int(digit), None, pyatspi.KEY_SYM)
        try:
            wait_for("the code sent by itself", lambda: named(app, texts["reset"]), limit=5)
        except AssertionError:
            press(named(app, texts["verify"]))
        reset = wait_for("the new password", lambda: named(app, texts["reset"]))
        fields = wait_for("the new password's fields", lambda: editable_fields(app, 2))
        faults += read_screen(app, "new password", language)
        focus_after(app, "the new password opened", faults)
        for field in fields:
            set_text(field, "Nour#2025")
        press(reset)
        wait_for("the password updated", lambda: named(app, texts["back_to_login"]))
        faults += read_screen(app, "password updated", language)
        focus_after(app, "the password updated opened", faults)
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
        found = run_language(os.path.abspath(args.build), language)
        for fault in found:
            print("fault (%s): %s" % (language, fault))
        faults += found
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
