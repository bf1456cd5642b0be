#!/usr/bin/python3
"""The Debian package as a user meets it: built from this tree, checked with
dpkg-deb and lintian, installed with apt (so its dependencies resolve), the
example site analysed with the installed pagewright-cli from a folder outside
the tree with only the system's folders on PATH, the window and the tray
monitor started on a virtual X display and seen there, then purged, leaving
nothing of it in /usr.

Usage: package_test.py BUILD_DIR SOURCE_DIR
Run inside a D-Bus session (dbus-run-session). Installing needs root or
passwordless sudo; without either the test is skipped (exit 77). It is also
skipped when a pagewright package is installed already, which it would
replace and remove. Every wait has an end, and the package is purged however
the test ends (short of SIGKILL).
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
PACKAGE = "pagewright"
EXAMPLE = "/usr/share/pagewright/examples/site/index.html"
# Only the system's folders: the installed programs, never the build tree's.
SYSTEM_PATH = "/usr/bin:/bin"
# What the desktop's caches (rebuilt by dpkg triggers) know of the package.
MIME_TYPE_FILE = "/usr/share/mime/application/x-pagewright-project.xml"
LAUNCHER_CACHE = "/usr/share/applications/mimeinfo.cache"
LAUNCHER = "io.github.pagewright.Pagewright.desktop"

failures = []
# Every step before the purge ends by this time, so that the purge always has
# its share of ctest's time limit (900 s) left.
DEADLINE = time.monotonic() + 720


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(condition, timeout, step=0.2):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def run(command, timeout, cleanup=False, **kwargs):
    if not cleanup:
        timeout = max(1, min(timeout, DEADLINE - time.monotonic()))
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, **kwargs)


class Root:
    """Runs the commands that change the system: directly as root, else
    through passwordless sudo."""

    def __init__(self):
        self.prefix = [] if os.geteuid() == 0 else ["sudo", "-n", "--"]

    def available(self):
        if not self.prefix:
            return True
        if not shutil.which("sudo"):
            return False
        try:
            return run(["sudo", "-n", "true"], 20).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def apt(self, *arguments, cleanup=False):
        # Waits a while for the package database when another apt or dpkg holds it.
        command = self.prefix + ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-y", "-q",
                                 "-o", "DPkg::Lock::Timeout=60"] + list(arguments)
        return run(command, 170 if cleanup else 600, cleanup)


def dpkg_state(package):
    """dpkg's two letters for the package ("ii" installed, "rc" removed with
    its configuration files kept, "iU" unpacked, ...), "" when unknown."""
    result = run(["dpkg-query", "-W", "-f=${db:Status-Abbrev}", package], 30, cleanup=True)
    return result.stdout.strip()[:2] if result.returncode == 0 else ""


def installed(package):
    return dpkg_state(package) == "ii"


def on_system(package):
    """Anything of the package on the system, even half installed."""
    return dpkg_state(package) not in ("", "un", "pn")


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            return text.read()
    except OSError:
        return ""


def apt_actions(output, action):
    """Package names from apt-get -s lines such as "Inst NAME (...)"."""
    return sorted({line.split()[1].split(":")[0] for line in output.splitlines() if line.startswith(action + " ")})


# --- building and looking at the package -----------------------------------------------------------------

def build_package(build, source, out):
    result = run(["bash", os.path.join(source, "scripts", "build-deb.sh"), "--from-build", build, "--output", out],
                 300)
    if not check(result.returncode == 0, "build-deb.sh packages the built tree"):
        print(result.stdout + result.stderr)
        return None
    path = result.stdout.strip().splitlines()[-1]
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as text:
        version = re.search(r"project\(Pagewright VERSION ([0-9.]+)", text.read()).group(1)
    arch = run(["dpkg", "--print-architecture"], 30).stdout.strip()
    check(os.path.basename(path) == "%s_%s_%s.deb" % (PACKAGE, version, arch),
          "the package is named %s_%s_%s.deb (%s)" % (PACKAGE, version, arch, os.path.basename(path)))
    check(os.path.isfile(path), "the printed path is the package")
    return path if os.path.isfile(path) else None


def inspect_package(deb):
    listing = run(["dpkg-deb", "-c", deb], 60).stdout
    # "-rwxr-xr-x root/root 12345 2026-12-13 00:00 ./usr/bin/pagewright"
    entries = {}
    for line in listing.splitlines():
        fields = line.split(None, 5)
        if len(fields) == 6:
            entries[fields[5].split(" -> ")[0].lstrip(".")] = (fields[0], fields[1])
    print("      %d entries, %.1f MB" % (len(entries), os.path.getsize(deb) / 1e6), flush=True)
    expected = [
        "/usr/bin/pagewright", "/usr/bin/pagewrighttray", "/usr/bin/pagewright-cli",
        "/usr/libexec/pagewright/pagewright-analyze",
        "/usr/share/pagewright/Templates/", "/usr/share/pagewright/data/sengines.ini",
        "/usr/share/pagewright/lang/pagewright_de.qm",
        "/usr/share/pagewright/examples/site/index.html",
        "/usr/share/applications/io.github.pagewright.Pagewright.desktop",
        "/usr/share/applications/io.github.pagewright.PagewrightTray.desktop",
        "/usr/share/metainfo/io.github.pagewright.Pagewright.metainfo.xml",
        "/usr/share/mime/packages/io.github.pagewright.Pagewright-mime.xml",
        "/usr/share/icons/hicolor/scalable/apps/io.github.pagewright.Pagewright.svg",
        "/usr/share/icons/hicolor/48x48/apps/io.github.pagewright.Pagewright.png",
        "/usr/share/man/man1/pagewright.1.gz", "/usr/share/man/man1/pagewrighttray.1.gz",
        "/usr/share/man/man1/pagewright-cli.1.gz",
        "/usr/share/doc/pagewright/copyright", "/usr/share/doc/pagewright/changelog.gz",
        "/etc/xdg/autostart/io.github.pagewright.PagewrightTray.desktop",
        "/usr/lib/systemd/user/pagewright-monitor.service",
    ]
    missing = [path for path in expected if path not in entries]
    check(not missing, "the package holds the programs, data, example, desktop files, manuals and copyright"
          + (": missing %s" % missing if missing else ""))
    stray = [path for path in entries if not (path.startswith("/usr/") or path.startswith("/etc/xdg/"))
             and path not in ("/", "/usr/", "/etc/", "/etc/xdg/")]
    check(not stray, "everything lies in /usr or /etc/xdg" + (": %s" % stray[:5] if stray else ""))
    not_root = [path for path, (_, owner) in entries.items() if owner != "root/root"]
    check(not not_root, "every file belongs to root" + (": %s" % not_root[:5] if not_root else ""))
    for program in ("/usr/bin/pagewright", "/usr/libexec/pagewright/pagewright-analyze"):
        check(entries.get(program, ("",))[0] == "-rwxr-xr-x", program + " is executable (rwxr-xr-x)")

    service = run(["sh", "-c", 'dpkg-deb --fsys-tarfile "$1" | tar -xOf - ./usr/lib/systemd/user/'
                   'pagewright-monitor.service', "sh", deb], 60).stdout
    check("ExecStart=/usr/bin/pagewright-cli " in service, "the systemd unit runs /usr/bin/pagewright-cli")

    depends = run(["dpkg-deb", "-f", deb, "Depends"], 30).stdout.strip()
    print("      Depends: " + depends, flush=True)
    names = {part.strip().split()[0] for part in depends.split(",") if part.strip()}
    check({"chromium", "libqt6svg6"} <= names, "Depends names chromium and Qt's SVG plugin")
    check({"libqt6core6", "libqt6webenginecore6", "libc6"} <= names,
          "Depends has the libraries the programs link (from dpkg-shlibdeps)")


def run_lintian(deb):
    if not check(shutil.which("lintian") is not None, "lintian is installed (scripts/install-deps.sh)"):
        return
    result = run(["lintian", "--allow-root", "--info", deb], 600)
    print("      lintian: " + (result.stdout.strip().replace("\n", "\n      lintian: ") or "(nothing)"),
          flush=True)
    tags = [line for line in result.stdout.splitlines() if re.match(r"^[EW]: ", line)]
    check(result.returncode == 0 and not tags, "lintian: no errors and no warnings")


# --- the installed programs -------------------------------------------------------------------------------

def user_environment(home):
    """A user's environment with nothing of the build: the system's PATH, a
    fresh home, no Pagewright variables."""
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith(("PAGEWRIGHT_", "QT_", "XDG_", "LD_"))}
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    environment.update(PATH=SYSTEM_PATH, HOME=home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return environment


def analyse_example(work):
    outside = os.path.join(work, "somewhere")
    os.makedirs(outside)
    environment = user_environment(os.path.join(work, "home-cli"))
    check(shutil.which("pagewright-cli", path=SYSTEM_PATH) == "/usr/bin/pagewright-cli",
          "pagewright-cli is found on the system's PATH as /usr/bin/pagewright-cli")
    report = os.path.join(outside, "report")
    started = time.monotonic()
    result = run(["pagewright-cli", "analyze", "--page", EXAMPLE, "--keyword", "home coffee roasting",
                  "--no-validate", "--no-search", "--no-rank", "--output", report, "--json", "result.json"],
                 240, cwd=outside, env=environment)
    print("      analyze took %.1f s; status %d" % (time.monotonic() - started, result.returncode), flush=True)
    if not check(result.returncode == 0, "pagewright-cli analyze on the installed example site succeeds"):
        print(result.stdout[-3000:] + result.stderr[-3000:])
        return
    full_report = os.path.join(report, "Full Report.html")
    check(os.path.isfile(full_report) and os.path.getsize(full_report) > 1000,
          "the report \"Full Report.html\" is written into the folder given")
    try:
        with open(os.path.join(outside, "result.json"), encoding="utf-8") as text:
            measured = json.load(text)
    except (OSError, ValueError) as error:
        check(False, "result.json is written and is JSON (%s)" % error)
        return
    text = json.dumps(measured)
    check("home coffee roasting" in text and EXAMPLE in text,
          "result.json has the keyword measured on the installed example page")
    check(measured.get("browser"), "result.json names the browser that loaded the page")


class Display:
    """Xvfb with the openbox window manager, and a stand-in for the desktop's
    notification area: a StatusNotifierWatcher on the D-Bus session, where
    tray icons register (the way KDE, GNOME's AppIndicator support and other
    panels show them)."""

    def __init__(self, work):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1000x24",
                                      "-nolisten", "tcp"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.wm = subprocess.Popen(["openbox"], env=self.environment(os.environ),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: self.run(["wmctrl", "-m"]).returncode == 0, 60):
            raise RuntimeError("openbox did not start")
        self.registrations = os.path.join(work, "tray-registrations")
        self.watcher = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--watcher",
                                         self.registrations], stdout=subprocess.DEVNULL)
        if not wait_for(lambda: os.path.exists(self.registrations), 30):
            raise RuntimeError("the notification area stand-in did not start")

    def environment(self, base):
        return dict(base, DISPLAY=self.name)

    def run(self, command):
        return run(command, 20, env=self.environment(os.environ))

    def windows(self, pid):
        found = []
        for line in self.run(["wmctrl", "-lp"]).stdout.splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 4 and parts[2] == str(pid):
                found.append((parts[0], parts[4] if len(parts) > 4 else ""))
        return found

    def tray_icons(self):
        with open(self.registrations, encoding="utf-8") as text:
            return [json.loads(line) for line in text if line.strip()]

    def close(self):
        for process in (self.watcher, self.wm, self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)


def stop(process, timeout=10):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


def executable_of(pid):
    try:
        return os.readlink("/proc/%d/exe" % pid)
    except OSError:
        return ""


def start_programs(work):
    display = Display(work)
    environment = display.environment(user_environment(os.path.join(work, "home-desktop")))
    window = tray = None
    try:
        window = subprocess.Popen(["pagewright"], cwd=work, env=environment,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shown = wait_for(lambda: display.windows(window.pid), 90, 0.5)
        check(bool(shown), "pagewright, started by name, shows its window (%s)" % (shown or "none"))
        check(executable_of(window.pid) == "/usr/bin/pagewright", "the window's program is /usr/bin/pagewright")
        if shown:
            display.run(["wmctrl", "-ic", shown[0][0]])
            try:
                window.wait(30)
            except subprocess.TimeoutExpired:
                pass
            check(window.poll() is not None, "the window closes when the window manager asks")

        tray = subprocess.Popen(["pagewrighttray"], cwd=work, env=environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        icons = wait_for(lambda: [icon for icon in display.tray_icons() if icon.get("pid") == tray.pid], 60, 0.5)
        check(bool(icons), "pagewrighttray puts its icon into the notification area (%s)"
              % (icons or display.tray_icons() or "nothing registered"))
        if icons:
            check(icons[0].get("icon_pixels", 0) > 0 or icons[0].get("icon_name"),
                  "the tray icon has a picture (%s)" % {k: v for k, v in icons[0].items() if k != "pid"})
        check(executable_of(tray.pid) == "/usr/bin/pagewrighttray",
              "the tray's program is /usr/bin/pagewrighttray")
        exit_request = run(["pagewrighttray", "-exit"], 30, cwd=work, env=environment)
        try:
            tray.wait(30)
        except subprocess.TimeoutExpired:
            pass
        check(exit_request.returncode == 0 and tray.poll() is not None, "pagewrighttray -exit ends the tray monitor")
    finally:
        for process in (window, tray):
            if process:
                stop(process)
        display.close()


# --- removing ---------------------------------------------------------------------------------------------

def purge(root, packages, files_before):
    """Purges the package (and the packages its installation brought in),
    after checking with a simulation that apt would remove nothing else."""
    packages = [name for name in packages if on_system(name)]
    if not packages:
        return
    simulated = root.apt("purge", "-s", *packages, cleanup=True)
    removals = apt_actions(simulated.stdout, "Purg") + apt_actions(simulated.stdout, "Remv")
    unexpected = sorted(set(removals) - set(packages))
    if not check(simulated.returncode == 0 and not unexpected,
                 "apt would remove only %s" % ", ".join(packages)
                 + (" (it would also remove %s: left installed)" % unexpected if unexpected else "")):
        packages = [PACKAGE]
        simulated = root.apt("purge", "-s", PACKAGE, cleanup=True)
        if set(apt_actions(simulated.stdout, "Purg") + apt_actions(simulated.stdout, "Remv")) != {PACKAGE}:
            print(simulated.stdout + simulated.stderr)
            check(False, "apt would remove only %s" % PACKAGE)
            return
    result = root.apt("purge", *packages, cleanup=True)
    if not check(result.returncode == 0 and not on_system(PACKAGE),
                 "apt-get purge removes %s, its configuration files too" % ", ".join(packages)):
        print(result.stdout[-3000:] + result.stderr[-3000:])
        return

    # Whatever dpkg listed is gone, except folders that other packages own or
    # that still hold other packages' files.
    left = []
    for path in files_before:
        if not os.path.lexists(path):
            continue
        if os.path.isdir(path) and not os.path.islink(path):
            if os.listdir(path) or run(["dpkg-query", "-S", path], 30, cleanup=True).returncode == 0:
                continue
        left.append(path)
    check(not left, "nothing of the package is left in /usr or /etc" + (": %s" % left[:10] if left else ""))
    for folder in ("/usr/share/pagewright", "/usr/libexec/pagewright", "/usr/share/doc/pagewright"):
        check(not os.path.exists(folder), folder + " is gone")
    check(not os.path.exists(MIME_TYPE_FILE), "the project file type is no longer registered")
    check(LAUNCHER not in read_text(LAUNCHER_CACHE), "no launcher cache names the launcher any more")


# --- the whole run ----------------------------------------------------------------------------------------

def main(build, source):
    root = Root()
    if not root.available():
        print("SKIP: installing the package needs root or passwordless sudo (sudo -n); "
              "run the package test as root or with sudo set up", flush=True)
        return SKIP
    # A package removed earlier with only its configuration kept ("rc") is
    # no installation to keep.
    if dpkg_state(PACKAGE) not in ("", "un", "pn", "rc"):
        print("SKIP: a %s package is installed on this machine (dpkg state \"%s\"); the test would replace and "
              "then purge it. Remove it first (apt-get purge %s)" % (PACKAGE, dpkg_state(PACKAGE), PACKAGE),
              flush=True)
        return SKIP
    for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "apt-get", "Xvfb", "openbox", "wmctrl"):
        if not check(shutil.which(tool) is not None, tool + " is installed (scripts/install-deps.sh)"):
            return 1

    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="pagewright-package-test-")
    os.chmod(work, 0o755)
    installing = False
    pulled_in = []
    files = []
    try:
        deb = build_package(build, source, os.path.join(work, "deb"))
        if not deb:
            return 1
        inspect_package(deb)
        run_lintian(deb)

        # What the installation brings besides the package, taken from apt's
        # own plan, so that only those are removed again.
        plan = root.apt("install", "-s", "--no-install-recommends", deb)
        pulled_in = [name for name in apt_actions(plan.stdout, "Inst") if name != PACKAGE]
        print("      the installation brings in: %s" % (", ".join(pulled_in) or "nothing else"), flush=True)
        installing = True
        result = root.apt("install", "--no-install-recommends", deb)
        if not check(result.returncode == 0 and installed(PACKAGE),
                     "apt-get install ./%s installs it with its dependencies" % os.path.basename(deb)):
            print(result.stdout[-3000:] + result.stderr[-3000:])
            return 1
        files = [line for line in run(["dpkg", "-L", PACKAGE], 30).stdout.splitlines() if line.startswith("/")]
        check(os.path.isfile(MIME_TYPE_FILE), "the project file type is registered (%s)" % MIME_TYPE_FILE)
        check(LAUNCHER in read_text(LAUNCHER_CACHE), "the launcher opens project files (%s)" % LAUNCHER_CACHE)

        analyse_example(work)
        start_programs(work)
    finally:
        if installing:
            if not files:
                files = [line for line in run(["dpkg", "-L", PACKAGE], 30, cleanup=True).stdout.splitlines()
                         if line.startswith("/")]
            purge(root, [PACKAGE] + pulled_in, files)
        shutil.rmtree(work, ignore_errors=True)
        print("      the package test took %.0f s" % (time.monotonic() - started), flush=True)

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


# --- the notification area stand-in ------------------------------------------------------------------------

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def watcher(registrations):
    """Owns org.kde.StatusNotifierWatcher on the session bus and appends one
    JSON line per registered item: the registering process, its title and
    the size of its icon, read back from the item itself."""
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    items = []

    def item_property(service, name):
        try:
            reply = bus.call_sync(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                                  GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)), None,
                                  Gio.DBusCallFlags.NONE, 5000, None)
            return reply.unpack()[0]
        except GLib.Error:
            return None

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            service = parameters.unpack()[0]
            if service.startswith("/"):
                service = sender
            invocation.return_value(None)
            pid = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       "GetConnectionUnixProcessID", GLib.Variant("(s)", (sender,)), None,
                                       Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
            pixmaps = item_property(service, "IconPixmap") or []
            entry = {"pid": pid, "service": service, "title": item_property(service, "Title"),
                     "status": item_property(service, "Status"), "icon_name": item_property(service, "IconName"),
                     "icon_pixels": max((width * height for width, height, _ in pixmaps), default=0)}
            items.append(service)
            with open(registrations, "a", encoding="utf-8") as out:
                out.write(json.dumps(entry) + "\n")
            connection.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                   "StatusNotifierItemRegistered", GLib.Variant("(s)", (service,)))
        else:
            invocation.return_value(None)

    def on_property(connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    interface = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", interface, on_call, on_property, None)

    def on_name(connection, name):
        open(registrations, "w").close()

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
                                   on_name, None)
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    GLib.timeout_add_seconds(600, loop.quit)  # never outlives the test
    loop.run()


def end_on_signal(number, _frame):
    # ctest's time-out and Ctrl-C: leave through the finally blocks, which
    # purge the package.
    raise SystemExit("stopped by signal %d" % number)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--watcher":
        watcher(sys.argv[2])
        sys.exit(0)
    if len(sys.argv) != 3:
        sys.exit("usage: package_test.py BUILD_DIR SOURCE_DIR")
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, end_on_signal)
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
