#!/usr/bin/env python3
"""The analysis against the bare browser, paired: prints the ratios.

  analysis_speed.py [--pairs N] [--big-mb MB] [--cli PATH] [--browser PATH] [--skip-big] [--skip-memory]
                    [--vs-cli OTHER]

1. The README's example analysis (the three pages of examples/site served over
   http from 127.0.0.1, two keywords, --no-validate --no-search --no-rank)
   against `chromium --headless --dump-dom about:blank`: wall time and CPU time
   (user + sys of the whole process tree), and the time of each further page
   (from one page's "Downloading pages" line to the next).
2. The large page (bench/pages/make_pages.py big MB, four keywords, over http)
   against `chromium --headless --dump-dom` of the same address: wall, CPU and
   the peak of the summed PSS of the whole process tree.

3. With --vs-cli: the example analysis of this build against another build's
   pagewright-cli (an older commit's, for "no more CPU than before").

Runs alternate A B A B ...; the figures are medians, the ratios those of each
pair's medians. Root runs the browser without its sandbox (it refuses to start
otherwise), the analysis does the same. Nothing leaves this machine.
"""
import argparse
import ctypes
import functools
import http.server
import os
import re
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    # Orphaned browser helpers are reaped here, so their CPU time is counted.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def reap_orphans(deadline_s=10.0):
    end = time.monotonic() + deadline_s
    while time.monotonic() < end:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.005)


def descendants():
    me = os.getpid()
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            parents[int(entry)] = int(fields[1])
        except (OSError, IndexError, ValueError):
            pass
    found, frontier = set(), {me}
    while frontier:
        frontier = {pid for pid, ppid in parents.items() if ppid in frontier and pid not in found}
        found |= frontier
    return found


def tree_pss_kb():
    total = 0
    for pid in descendants():
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            pass
    return total


class Run:
    def __init__(self, wall, cpu, pss_kb, lines):
        self.wall, self.cpu, self.pss_kb, self.lines = wall, cpu, pss_kb, lines


def run(command, env=None, sample_memory=False):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    peak = [0]
    stop = threading.Event()

    def sampler():
        while not stop.is_set():
            peak[0] = max(peak[0], tree_pss_kb())
            time.sleep(0.02)

    sampling = threading.Thread(target=sampler) if sample_memory else None
    lines = []
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    if sampling:
        sampling.start()
    for raw in process.stderr:
        lines.append((time.monotonic() - start, raw.decode(errors="replace").rstrip()))
    process.wait()
    wall = time.monotonic() - start
    stop.set()
    if sampling:
        sampling.join()
    reap_orphans()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if process.returncode != 0:
        sys.exit(f"{command[0]} exited with status {process.returncode}:\n"
                 + "\n".join(line for _, line in lines[-20:]))
    return Run(wall, cpu, peak[0], lines)


def further_page_times(lines):
    stamps = [t for t, line in lines if re.match(r"Downloading pages \(\d+ of \d+\)", line)]
    return [b - a for a, b in zip(stamps, stamps[1:])]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # The page probe stops reading after the headers: a broken pipe here is expected.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = QuietServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def median(values):
    return statistics.median(values) if values else float("nan")


def pair(name, a_command, b_command, pairs, env, sample_memory=False, names=("analysis", "browser")):
    a_runs, b_runs = [], []
    run(a_command, env)  # warm-up: files in the page cache, fonts loaded
    run(b_command, env)
    for _ in range(pairs):
        a_runs.append(run(a_command, env, sample_memory))
        b_runs.append(run(b_command, env, sample_memory))
    wall_ratio = [a.wall / b.wall for a, b in zip(a_runs, b_runs)]
    cpu_ratio = [a.cpu / b.cpu for a, b in zip(a_runs, b_runs) if b.cpu > 0]
    print(f"\n{name} ({pairs} pairs, medians)")
    a, b = names
    print(f"  wall  {a} {median([r.wall for r in a_runs]):.3f} s   {b} {median([r.wall for r in b_runs]):.3f} s"
          f"   ratio {median(wall_ratio):.2f} (pairs {min(wall_ratio):.2f} to {max(wall_ratio):.2f})")
    print(f"  cpu   {a} {median([r.cpu for r in a_runs]):.3f} s   {b} {median([r.cpu for r in b_runs]):.3f} s"
          f"   ratio {median(cpu_ratio):.2f}")
    if sample_memory:
        pss_ratio = [a.pss_kb / b.pss_kb for a, b in zip(a_runs, b_runs) if b.pss_kb]
        print(f"  PSS   {a} {median([r.pss_kb for r in a_runs]) / 1024:.0f} MB   {b} "
              f"{median([r.pss_kb for r in b_runs]) / 1024:.0f} MB   ratio {median(pss_ratio):.2f}")
    return a_runs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pairs", type=int, default=9)
    parser.add_argument("--big-mb", type=float, default=10)
    parser.add_argument("--cli", default=os.path.join(SOURCE, "build/programs/cli/pagewright-cli"))
    parser.add_argument("--browser", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--skip-big", action="store_true")
    parser.add_argument("--skip-memory", action="store_true", help="the large page without the PSS samples")
    parser.add_argument("--vs-cli", help="another build's pagewright-cli to pair the example analysis with")
    options = parser.parse_args()

    become_subreaper()
    signal.signal(signal.SIGCHLD, signal.SIG_DFL)
    work = tempfile.mkdtemp(prefix="pagewright-speed-")
    try:
        site = os.path.join(work, "site")
        shutil.copytree(os.path.join(SOURCE, "examples/site"), site)
        server = serve(site)
        base = f"http://127.0.0.1:{server.server_address[1]}/"
        env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"))
        os.makedirs(env["HOME"])
        subprocess.run([options.cli, "settings", "browser", options.browser], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        browser = [options.browser, "--headless"] + (["--no-sandbox"] if os.geteuid() == 0 else [])
        out = os.path.join(work, "out")
        def example_of(cli):
            return [cli, "analyze", "--page", base + "index.html", "--competitor", base + "competitor1.html",
                    "--competitor", base + "competitor2.html", "--keyword", "home coffee roasting",
                    "--keyword", "green coffee beans", "--no-validate", "--no-search", "--no-rank",
                    "--output", out, "--json", os.path.join(out, "result.json")]
        example = example_of(options.cli)
        with open("/proc/loadavg") as f:
            print(f"load average at the start: {f.read().split()[0]} on {os.cpu_count()} processors")
        runs = pair("Example analysis over http vs. the browser dumping about:blank", example,
                    browser + ["--dump-dom", "about:blank"], options.pairs, env)
        further = [t for r in runs for t in further_page_times(r.lines)]
        print(f"  each further page: median {median(further) * 1000:.0f} ms (of {len(further)}), "
              f"slowest {max(further) * 1000:.0f} ms")
        if options.vs_cli:
            pair(f"Example analysis: this build vs. {options.vs_cli}", example, example_of(options.vs_cli),
                 options.pairs, env, names=("this build", "other build"))
        if not options.skip_big:
            subprocess.run([sys.executable, os.path.join(SOURCE, "bench/pages/make_pages.py"), "big",
                            str(options.big_mb), os.path.join(site, "big.html")], check=True)
            big = [options.cli, "analyze", "--page", base + "big.html", "--keyword", "coffee", "--keyword", "roast",
                   "--keyword", "beans", "--keyword", "home", "--no-validate", "--no-search", "--no-rank",
                   "--output", out, "--page-limit", "0"]
            pair(f"The {options.big_mb:g} MB page over http vs. the browser's own --dump-dom of it", big,
                 browser + ["--dump-dom", base + "big.html"], options.pairs, env,
                 sample_memory=not options.skip_memory)
        server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
