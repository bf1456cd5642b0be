#!/usr/bin/python3
"""The main program on a real X display, checked from outside as a user and
assistive technology meet it: Xvfb with the openbox window manager, windows
counted with wmctrl, Exit timed, controls driven over the accessibility bus
(AT-SPI), a stand-in notification service on 127.0.0.1 that records the
request. Every wait has an end.

Usage: display_test.py BUILD_DIR SOURCE_DIR [SCENARIO...]
Run inside a D-Bus session (dbus-run-session); needs Xvfb, openbox, wmctrl,
xwininfo, at-spi2-core and python3-pyatspi. With PW_DISPLAY_PICTURES=FOLDER the
screen is saved there at each step (import -window root); PW_SCREEN=1366x768
sets the screen's size, PW_DISPLAY_SCALE the program's scale.
"""
import http.server
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
PAGEWRIGHT = os.path.join(BUILD, "programs", "pagewright", "pagewright")
CLI = os.path.join(BUILD, "programs", "cli", "pagewright-cli")
EXAMPLE = os.path.join(SOURCE, "examples", "site")
EXIT_LIMIT = 3.0  # seconds Exit may take, in every state
PICTURES = os.environ.get("PW_DISPLAY_PICTURES", "")
SCREEN = os.environ.get("PW_SCREEN", "1600x1000")  # the virtual screen, "WIDTHxHEIGHT"

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(condition, timeout, step=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


class Display:
    """Xvfb on a free display number, optionally with openbox, and the
    accessibility bus of the surrounding D-Bus session."""

    def __init__(self, window_manager=True, scale=None):
        self.scale = scale
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN + "x24",
                                      "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.wm = None
        if window_manager:
            # A loaded machine may take a while; an openbox that died is started once more.
            for attempt in range(2):
                log = tempfile.TemporaryFile()
                self.wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=self.name),
                                           stdout=subprocess.DEVNULL, stderr=log)
                if wait_for(lambda: self.wm.poll() is not None or self.run(["wmctrl", "-m"]).returncode == 0,
                            45, 0.2) and self.wm.poll() is None:
                    break
                log.seek(0)
                error = log.read().decode(errors="replace") if self.wm.poll() is not None else "no answer"
                print("      (openbox attempt %d: %s)" % (attempt + 1, error.strip()[-300:]), flush=True)
                self.wm.kill()
                self.wm.wait(5)
            else:
                raise RuntimeError("openbox did not start")

    def run(self, command, **kwargs):
        return subprocess.run(command, env=dict(os.environ, DISPLAY=self.name), capture_output=True, text=True,
                              timeout=20, **kwargs)

    def windows(self, pid):
        """The managed windows of process `pid`: (id, title)."""
        found = []
        for line in self.run(["wmctrl", "-lp"]).stdout.splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 4 and parts[2] == str(pid):
                found.append((parts[0], parts[4] if len(parts) > 4 else ""))
        return found

    def picture(self, name):
        if PICTURES:
            os.makedirs(PICTURES, exist_ok=True)
            self.run(["import", "-window", "root", os.path.join(PICTURES, name)])

    def close(self):
        for process in (self.wm, self.xvfb):
            if process:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


class Session:
    """One user: fresh settings and data folders, services pointed at closed
    local ports, a project of the example site."""

    def __init__(self, display, home=None):
        self.display = display
        self.home = home or tempfile.mkdtemp(prefix="pw-display-")
        os.makedirs(self.home, exist_ok=True)
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=self.home, DISPLAY=display.name, QT_QPA_PLATFORM="xcb",
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_RUNTIME_DIR=runtime,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        if display.scale:
            self.env["QT_SCALE_FACTOR"] = str(display.scale)
        for name, value in (("validator", "http://127.0.0.1:1/check"), ("google-host", "127.0.0.1:1"),
                            ("bing-host", "127.0.0.1:1"), ("search-pause", "0")):
            self.cli(["settings", name, value])
        self.program = None

    def cli(self, args):
        return subprocess.run([CLI] + args, env=self.env, capture_output=True, text=True, timeout=60)

    def project(self, page, keyword="coffee roasting"):
        path = os.path.join(self.home, "example.pgwr")
        with open(path, "w", encoding="utf-8") as file:
            file.write("[Web Page]\nMy web page address=%s\n[Keywords]\nKeyword 1=%s\n"
                       "[Search Engines]\nGoogle=google.com\nBing=bing.com\nYahoo=127.0.0.1:1\n" % (page, keyword))
        return path

    def start(self, *args):
        self.program = subprocess.Popen([PAGEWRIGHT] + list(args), env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        return self.program

    def main_window(self, timeout=30):
        found = wait_for(lambda: [w for w in self.display.windows(self.program.pid) if "Pagewright" in w[1]],
                         timeout)
        return found[0][0] if found else None

    def children(self, named=""):
        """Child processes of the program whose command line holds `named`."""
        result = subprocess.run(["ps", "-o", "pid=,args=", "--ppid", str(self.program.pid)], capture_output=True,
                                text=True)
        return [int(line.split(None, 1)[0]) for line in result.stdout.splitlines() if named in line]

    def close_and_time(self, window):
        """Closes the main window as Exit does (the window manager's close) and
        returns how long the process took to end (None: it did not)."""
        start = time.monotonic()
        self.display.run(["wmctrl", "-i", "-c", window])
        try:
            self.program.wait(10)
        except subprocess.TimeoutExpired:
            return None
        return time.monotonic() - start

    def staging_folders(self):
        reports = os.path.join(self.home, "data")
        found = []
        for root, folders, _ in os.walk(reports):
            found += [os.path.join(root, f) for f in folders if f == ".pagewright-staging"]
        return found

    def finish(self):
        if self.program and self.program.poll() is None:
            os.killpg(self.program.pid, signal.SIGKILL)
            self.program.wait(5)
        shutil.rmtree(self.home, ignore_errors=True)


# ---- the accessibility bus ----

def accessible_app(pid, timeout=30):
    import pyatspi

    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount:
                    return app
            except Exception:
                continue
        return None
    return wait_for(find, timeout, 0.3)


def find_accessible(node, role_name, name, limit=6000):
    """The first object below `node` with that role name and name."""
    stack, seen = [node], 0
    while stack and seen < limit:
        current = stack.pop()
        seen += 1
        try:
            if current.getRoleName() == role_name and current.name == name:
                return current
            if current.getRoleName() == "document web":
                continue  # a page's own content
            stack.extend(current.getChildAtIndex(i) for i in reversed(range(current.childCount)))
        except Exception:
            continue
    return None


def do_action(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        print("      (actions of %r: %s)" % (node.name, names))
        return False
    return actions.doAction(names.index(action))


def press(pid, role, name, action="Press", opens_modal=False):
    """Does the action on the named control. An action that opens a modal
    dialog is answered only when the dialog closes: it is not waited for."""
    app = accessible_app(pid)
    node = app and wait_for(lambda: find_accessible(app, role, name), 20, 0.3)
    if not node:
        return False
    if opens_modal:
        threading.Thread(target=lambda: do_action(node, action), daemon=True).start()
        return True
    return do_action(node, action)


# ---- a stand-in notification service ----

class NewsService:
    def __init__(self, document):
        targets = self.targets = []
        self.document = document

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                targets.append(self.path)
                news = self.path.startswith("/notify/")
                body = json.dumps(document).encode() if news else b"<html><body><h1>Survey</h1></body></html>"
                self.send_response(200)
                self.send_header("Content-Type", "application/json" if news else "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = "http://127.0.0.1:%d/" % self.server.server_port
        self.address = self.base + "notify/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class SilentServer:
    """Accepts connections and never answers: a page that never loads."""

    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(16)
        self.address = "http://127.0.0.1:%d/never.html" % self.socket.getsockname()[1]

    def close(self):
        self.socket.close()


# ---- the scenarios ----

def one_window_and_exit_when_idle(display):
    session = Session(display)
    try:
        session.start()
        window = session.main_window()
        if not check(window is not None, "idle: the main window appears"):
            return
        time.sleep(3)  # anything else would have shown up by now
        display.picture("start.png")
        windows = display.windows(session.program.pid)
        check(len(windows) == 1, "idle: exactly one window of the program (%s)" % windows)
        state = display.run(["xprop", "-id", window, "_NET_WM_STATE"]).stdout
        check("_NET_WM_STATE_MAXIMIZED_HORZ" in state, "idle: a first start opens maximized (%s)" % state.strip())
        took = session.close_and_time(window)
        check(took is not None and took < EXIT_LIMIT, "idle: Exit ends the process in %s s" % took)
    finally:
        session.finish()


def analysis_then_exit(display):
    session = Session(display)
    try:
        project = session.project(os.path.join(EXAMPLE, "index.html"))
        session.start(project)
        window = session.main_window()
        if not check(window is not None, "analysis: the main window appears"):
            return
        check(press(session.program.pid, "push button", "Analyze"), "analysis: Analyze pressed over AT-SPI")
        reports = os.path.join(session.home, "data", "Tallowby", "Pagewright", "Reports")

        def report_written():
            for root, _, files in os.walk(reports):
                if "Full Report.html" in files and ".pagewright-staging" not in root:
                    return True
            return False
        check(wait_for(report_written, 60), "analysis: the report is written")
        app = accessible_app(session.program.pid)
        check(bool(app and wait_for(lambda: showing(app, "radio button", "Technical checks"), 20, 0.5)),
              "analysis: the view bar offers Technical checks")
        # The progress window closes when the report is shown.
        check(wait_for(lambda: len(display.windows(session.program.pid)) == 1, 20),
              "analysis: exactly one window of the program afterwards (%s)" % display.windows(session.program.pid))
        time.sleep(1)
        display.picture("report.png")
        took = session.close_and_time(window)
        check(took is not None and took < EXIT_LIMIT, "analysis: Exit after it ends the process in %s s" % took)
    finally:
        session.finish()


def exit_during_analysis(display):
    session = Session(display)
    silent = SilentServer()
    try:
        session.start(session.project(silent.address))
        window = session.main_window()
        if not check(window is not None, "during: the main window appears"):
            return
        check(press(session.program.pid, "push button", "Analyze"), "during: Analyze pressed over AT-SPI")
        children = wait_for(lambda: session.children("pagewright-analyze"), 20)
        check(bool(children), "during: the analysis runs in a child process")
        helpers = session.children()
        check(wait_for(lambda: session.staging_folders(), 20), "during: the run has its staging folder")
        check(wait_for(lambda: len(display.windows(session.program.pid)) == 2, 10),
              "during: the progress window is shown (%s)" % display.windows(session.program.pid))
        display.picture("progress.png")
        took = session.close_and_time(window)
        check(took is not None and took < EXIT_LIMIT, "during: Exit ends the process in %s s" % took)
        alive = [pid for pid in children if os.path.exists("/proc/%d" % pid)]
        check(not alive, "during: the analysis child has ended (%s)" % alive)
        # The embedded pages' own helper processes follow their parent.
        left = wait_for(lambda: not [p for p in helpers if os.path.exists("/proc/%d" % p)], EXIT_LIMIT)
        check(left, "during: no process of the program is left")
        check(not session.staging_folders(), "during: its staging folder is removed")
    finally:
        session.finish()
        silent.close()


def exit_with_toast(display):
    news = NewsService({"welcome": {"when": "launch", "title": "Spring news",
                                    "message": "Pagewright news from the stand-in service"}})
    session = Session(display)
    try:
        session.cli(["settings", "notification-service", news.address])
        session.start()
        window = session.main_window()
        if not check(window is not None, "toast: the main window appears"):
            return
        app = accessible_app(session.program.pid)
        toast = app and wait_for(
            lambda: find_accessible(app, "label", "Pagewright news from the stand-in service"), 30, 0.3)
        check(bool(toast), "toast: found by its text over AT-SPI")
        check(bool(news.targets) and "&winversion=" in news.targets[0],
              "toast: the request names the system version winversion (%s)" % news.targets)
        display.picture("toast.png")
        took = session.close_and_time(window)
        check(took is not None and took < EXIT_LIMIT, "toast: Exit with the toast open ends the process in %s s" % took)
    finally:
        session.finish()
        news.close()


def exit_with_web_dialog(display):
    news = NewsService({})
    news_document = {"survey": {"when": "launch", "title": "A short survey", "url": news.base + "survey.html",
                                "closeCheckboxTitle": "Never again"}}
    news.document.update(news_document)
    session = Session(display)
    try:
        session.cli(["settings", "notification-service", news.address])
        session.start()
        window = session.main_window()
        if not check(window is not None, "web dialog: the main window appears"):
            return
        check(wait_for(lambda: [w for w in display.windows(session.program.pid) if "A short survey" in w[1]], 30),
              "web dialog: shown (%s)" % display.windows(session.program.pid))
        display.picture("web-dialog.png")
        took = session.close_and_time(window)
        check(took is not None and took < EXIT_LIMIT, "web dialog: Exit with it open ends the process in %s s" % took)
    finally:
        session.finish()
        news.close()


def exit_with_modal_dialog(display):
    session = Session(display)
    try:
        session.start()
        window = session.main_window()
        if not check(window is not None, "modal: the main window appears"):
            return
        check(press(session.program.pid, "menu item", "Settings", opens_modal=True),
              "modal: Settings chosen over AT-SPI")
        dialog = wait_for(lambda: [w for w in display.windows(session.program.pid) if w[0] != window], 20)
        check(bool(dialog), "modal: the Options dialog is shown (%s)" % display.windows(session.program.pid))
        display.picture("options.png")
        took = session.close_and_time(window)
        check(took is not None and took < EXIT_LIMIT,
              "modal: closing the main window closes the dialog as Cancel and ends the process in %s s" % took)
    finally:
        session.finish()


def sigterm_with_modal_dialog(display):
    session = Session(display)
    try:
        session.start()
        window = session.main_window()
        if not check(window is not None, "SIGTERM: the main window appears"):
            return
        press(session.program.pid, "menu item", "Settings", opens_modal=True)
        check(wait_for(lambda: len(display.windows(session.program.pid)) == 2, 20),
              "SIGTERM: the Options dialog is shown")
        start = time.monotonic()
        session.program.terminate()
        try:
            session.program.wait(10)
            took = time.monotonic() - start
        except subprocess.TimeoutExpired:
            took = None
        check(took is not None and took < EXIT_LIMIT, "SIGTERM: the program ends in %s s" % took)
        check(session.program.returncode == 0, "SIGTERM: as a normal end (status %s)" % session.program.returncode)
    finally:
        session.finish()


def monitoring_box_toggled_over_atspi(display):
    session = Session(display)
    try:
        # A web address: monitoring a file on this computer is refused.
        project = session.project("https://coffee.example/")
        session.start(project, "-monitor")
        if not check(session.main_window() is not None, "monitoring: the main window appears"):
            return
        check(press(session.program.pid, "check box", "Monitor website position in search engines", "Toggle"),
              "monitoring: the box toggled over AT-SPI")
        listed = wait_for(lambda: project in session.cli(["monitor", "--list"]).stdout, 10)
        check(bool(listed), "monitoring: the project is in pagewright-cli monitor --list")
        session.close_and_time(session.main_window())
    finally:
        session.finish()


def one_window_without_window_manager(display):
    session = Session(display)
    try:
        session.start()

        def mapped():
            """Top-level windows titled Pagewright that are shown."""
            tree = display.run(["xwininfo", "-root", "-children"]).stdout
            shown = []
            for line in tree.splitlines():
                if '"Pagewright"' not in line:
                    continue
                window = line.split()[0]
                if "IsViewable" in display.run(["xwininfo", "-id", window]).stdout:
                    shown.append(line.strip())
            return shown
        check(wait_for(mapped, 30), "no window manager: the main window is mapped")
        time.sleep(3)
        display.picture("start-without-window-manager.png")
        windows = mapped()
        check(len(windows) == 1, "no window manager: one window titled Pagewright (%s)" % windows)
    finally:
        session.finish()


def showing(app, role, name):
    """The named control when it is on the screen, else None."""
    import pyatspi
    node = find_accessible(app, role, name)
    try:
        return node if node and node.getState().contains(pyatspi.STATE_SHOWING) else None
    except Exception:
        return None


def cut_controls(app, limit=6000):
    """Captions and controls of the program's windows that reach outside the
    object holding them or outside the screen: what a user sees cut off.
    The pages in the browser pane are left out (they scroll)."""
    import pyatspi
    roles = {"label", "push button", "radio button", "check box", "page tab", "combo box", "text", "tool bar"}
    screen = (0, 0) + tuple(int(v) for v in SCREEN.split("x"))
    cut, stack, seen = [], [(app, None)], 0
    while stack and seen < limit:
        node, parent_box = stack.pop()
        seen += 1
        try:
            role = node.getRoleName()
            if role == "document web":
                continue
            box = None
            try:
                if node.getState().contains(pyatspi.STATE_SHOWING):
                    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    box = (e.x, e.y, e.x + e.width, e.y + e.height) if e.width > 0 and e.height > 0 else None
            except NotImplementedError:
                box = None
            if box and role in roles:
                for outer, what in ((parent_box, "its parent"), (screen, "the screen")):
                    if outer and (box[0] < outer[0] - 1 or box[1] < outer[1] - 1 or box[2] > outer[2] + 1
                                  or box[3] > outer[3] + 1):
                        cut.append("%s %r %s outside %s %s" % (role, node.name, box, what, outer))
                        break
            if role == "scroll pane" and box:
                # Inside a scroll pane a control may lie beyond the visible part
                # in a direction the pane scrolls: down always, sideways only
                # where a horizontal scroll bar shows.
                sideways = False
                for i in range(node.childCount):
                    bar = node.getChildAtIndex(i)
                    if bar.getRoleName() == "scroll bar" and bar.getState().contains(pyatspi.STATE_SHOWING) \
                            and bar.getState().contains(pyatspi.STATE_HORIZONTAL):
                        sideways = True
                big = 10 ** 6
                box = (-big, -big, big, big) if sideways else (box[0], -big, box[2], big)
            elif role in ("viewport", "page tab list"):
                box = None  # measured against what holds it
            stack.extend((node.getChildAtIndex(i), box or parent_box) for i in range(node.childCount))
        except Exception:
            continue
    return cut


def german_at_200(display):
    """German at 200 %: the window fits the screen maximized, no caption is
    cut, the report's view bar reaches every block, and the texts are German."""
    session = Session(display)
    try:
        session.cli(["settings", "InterfaceLanguage", "German"])
        project = session.project(os.path.join(EXAMPLE, "index.html"))
        session.start(project)
        window = session.main_window()
        if not check(window is not None, "german: the main window appears"):
            return
        check(press(session.program.pid, "push button", "Analysieren"), "german: Analysieren pressed over AT-SPI")
        app = accessible_app(session.program.pid)
        check(bool(app and wait_for(lambda: showing(app, "radio button", "Technische Prüfungen"), 90, 0.5)),
              "german: the view bar offers Technische Prüfungen")
        wait_for(lambda: len(display.windows(session.program.pid)) == 1, 20)  # the progress window has gone
        time.sleep(2)
        display.picture("german-report.png")
        frame = display.run(["xwininfo", "-frame", "-id", window]).stdout
        values = dict(line.strip().split(":", 1) for line in frame.splitlines() if ":" in line)
        right = int(values["Absolute upper-left X"]) + int(values["Width"])
        bottom = int(values["Absolute upper-left Y"]) + int(values["Height"])
        width, height = (int(v) for v in SCREEN.split("x"))
        check(right <= width and bottom <= height, "german: the window fits the screen (%d x %d)" % (right, bottom))
        cut = cut_controls(app)
        check(not cut, "german: nothing cut (%s)" % "; ".join(cut[:6]))
        for english in ("Analyze", "Everything", "Suggestions", "Optimization Report"):
            check(find_accessible(app, "radio button", english) is None
                  and find_accessible(app, "push button", english) is None
                  and find_accessible(app, "page tab", english) is None, "german: no English %r" % english)
        session.close_and_time(window)
    finally:
        session.finish()


def readme_picture(display):
    """The README's picture: the example site's report in the window, the
    example in a neutral place in the home folder (PW_README_PICTURE names the
    file written)."""
    # The report names the pages' paths: a home folder as a reader's would be.
    neutral = "/home/you"
    session = Session(display, None if os.path.exists(neutral) else neutral)
    try:
        site = os.path.join(session.home, "pagewright", "examples", "site")
        shutil.copytree(EXAMPLE, site)
        path = os.path.join(session.home, "example.pgwr")
        with open(path, "w", encoding="utf-8") as file:
            file.write("[Web Page]\nMy web page address=~/pagewright/examples/site/index.html\n"
                       "Competitor website 1=~/pagewright/examples/site/competitor1.html\n"
                       "[Keywords]\nKeyword 1=home coffee roasting\nKeyword 2=green coffee beans\n"
                       "[Search Engines]\nGoogle=google.com\nBing=bing.com\nYahoo=127.0.0.1:1\n")
        session.start(path)
        window = session.main_window()
        if not check(window is not None, "picture: the main window appears"):
            return
        check(press(session.program.pid, "push button", "Analyze"), "picture: Analyze pressed")
        reports = os.path.join(session.home, "data", "Tallowby", "Pagewright", "Reports")
        check(wait_for(lambda: any("Full Report.html" in files and ".pagewright-staging" not in root
                                   for root, _, files in os.walk(reports)), 60), "picture: the report is written")
        wait_for(lambda: len(display.windows(session.program.pid)) == 1, 20)
        time.sleep(3)  # the report's pictures and fonts
        frame = display.run(["xwininfo", "-frame", "-id", window]).stdout
        values = dict(line.strip().split(":", 1) for line in frame.splitlines() if ":" in line)
        x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        width, height = int(values["Width"]), int(values["Height"])
        target = os.environ.get("PW_README_PICTURE", os.path.join(PICTURES or ".", "main-window.png"))
        display.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                     target])
        check(os.path.exists(target), "picture: written to " + target)
        session.close_and_time(window)
    finally:
        session.finish()


SCENARIOS = {
    "idle": (one_window_and_exit_when_idle, True),
    "analysis": (analysis_then_exit, True),
    "during": (exit_during_analysis, True),
    "toast": (exit_with_toast, True),
    "web-dialog": (exit_with_web_dialog, True),
    "modal": (exit_with_modal_dialog, True),
    "sigterm": (sigterm_with_modal_dialog, True),
    "monitoring": (monitoring_box_toggled_over_atspi, True),
    "no-wm": (one_window_without_window_manager, False),
    "german-200": (german_at_200, True, 2.0),
    "readme-picture": (readme_picture, True),
}


def main():
    # The README's picture is taken when asked for, not as a test.
    wanted = sys.argv[3:] or [name for name in SCENARIOS if name != "readme-picture"]
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        for name in wanted:
            scenario, window_manager, *own_scale = SCENARIOS[name]
            try:
                scale = float(os.environ["PW_DISPLAY_SCALE"]) if os.environ.get("PW_DISPLAY_SCALE") else None
                display = Display(window_manager, scale or (own_scale[0] if own_scale else None))
            except Exception as error:
                check(False, "%s: no display: %s" % (name, error))
                continue
            try:
                print("--- " + name, flush=True)
                scenario(display)
            except Exception as error:  # one scenario's trouble does not hide the others'
                check(False, "%s: %s: %s" % (name, type(error).__name__, error))
            finally:
                display.close()
    finally:
        bus.terminate()
        try:
            bus.wait(5)
        except subprocess.TimeoutExpired:
            bus.kill()
    print("\n%d failure(s)" % len(failures))
    for failure in failures:
        print("  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
