#!/usr/bin/env python3
"""gbcode-lookup --area=16 --format=html opened in a real browser, headless Chromium:
the DOM it builds holds area 16's table of 94 places, 啊 first, and no script; a
screenshot of the page is not blank. Exits 77 (skipped) without Chromium.

Usage: lookup_area_page.py PROGRAM
"""
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
BROWSER = shutil.which("chromium")
failures = []


def check(name, condition, detail=""):
    print(f"{'ok' if condition else 'FAIL'}: {name} {detail if not condition else ''}")
    if not condition:
        failures.append(name)


class Places(html.parser.HTMLParser):
    """The places of each table by its id: the text of each td of class place."""

    def __init__(self):
        super().__init__()
        self.tables, self.table, self.place, self.scripts = {}, None, None, 0

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "table":
            self.table = self.tables.setdefault(attributes.get("id"), [])
        elif tag == "td" and "place" in attributes.get("class", "").split():
            self.place = []
            self.table.append(self.place)
        elif tag == "script":
            self.scripts += 1

    def handle_endtag(self, tag):
        if tag == "td":
            self.place = None

    def handle_data(self, data):
        if self.place is not None:
            self.place.append(data)


def browse(folder, page, *arguments):
    """Chromium on the page with a fresh profile, no network, no sandbox only as root."""
    command = [BROWSER, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", f"--user-data-dir={folder}/profile", *arguments]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return subprocess.run(command + [f"file://{page}"], capture_output=True, text=True,
                          timeout=120)


def main():
    if BROWSER is None:
        print("chromium is not installed")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "area16.html")
        with open(page, "wb") as f:
            run = subprocess.run([PROGRAM, "--area=16", "--format=html"], stdout=f)
        check("the page is written", run.returncode == 0)

        dom = browse(folder, page, "--dump-dom")
        places = Places()
        places.feed(dom.stdout)
        area = places.tables.get("area-16", [])
        check("the DOM has area 16's table of 94 places", len(area) == 94, len(area))
        check("啊 1601 3021 B0A1 first", area[:1] == [["啊", "1601", "3021", "B0A1"]], area[:1])
        wanted = [[bytes([0xB0, 0xA0 + p]).decode("gb2312"), f"16{p:02}", f"30{0x20 + p:02X}",
                   f"B0{0xA0 + p:02X}"] for p in range(1, 95)]
        check("each place as Python's gb2312 codec has it", area == wanted)
        check("no script", places.scripts == 0)

        shot = os.path.join(folder, "area16.png")
        browse(folder, page, f"--screenshot={shot}", "--window-size=1000,1400")
        check("a screenshot", os.path.exists(shot))
        if os.path.exists(shot):
            deviation = subprocess.run(
                ["convert", shot, "-colorspace", "Gray", "-format", "%[fx:standard_deviation]",
                 "info:"], capture_output=True, text=True).stdout
            check("the screenshot is not blank", float(deviation or 0) > 0.05, deviation)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
