#!/usr/bin/env python3
"""gbcode-lookup --gb18030=whatwg against the real browser, headless Chromium:

- Decoding: every byte, every lead byte 81-FE with every byte after it, and the four-byte
  codes of the BMP (81 30 81 30 - 84 31 A4 39), each followed by a line feed, in one text:
  --from=gb18030 --convert --errors=replace writes what TextDecoder('gb18030') decodes the
  text to, a U+FFFD for each bad sequence as the browser's.
- Encoding: every code point of the BMP but the surrogates, each followed by a line feed:
  --charset=gb18030 --convert --errors=replace writes the bytes a link's query in a
  gb18030 page has for it (as a form submits it), and names the characters the browser
  writes as a numeric character reference, writing ? for each.
Exits 77 (skipped) without Chromium.

Usage: lookup_whatwg.py PROGRAM
"""
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
BROWSER = shutil.which("chromium")

# The page: the bytes to decode in hexadecimal; the code points to encode, first to
# last. It writes TextDecoder's text as code points, and each code point's query.
PAGE = """<!doctype html>
<meta charset="gb18030">
<pre id="decoded"></pre><pre id="encoded"></pre>
<script>
const hex = "%(hex)s";
const bytes = new Uint8Array(hex.length / 2);
for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
const text = new TextDecoder("gb18030").decode(bytes);
const points = [];
for (const c of text) points.push(c.codePointAt(0).toString(16));
document.getElementById("decoded").textContent = points.join(" ");
const a = document.createElement("a");
const queries = [];
for (let c = %(first)d; c <= %(last)d; ++c) {
  if (c >= 0xD800 && c <= 0xDFFF) continue;
  a.href = "?" + String.fromCodePoint(c);
  queries.push(a.search.substr(1));
}
document.getElementById("encoded").textContent = queries.join(" ");
</script>
"""
FIRST, LAST = 0x80, 0xFFFF


def browse(folder, page):
    """The DOM Chromium makes of the page: a fresh profile, no network, no sandbox only as
    root."""
    command = [BROWSER, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", f"--user-data-dir={folder}/profile", "--dump-dom"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return subprocess.run(command + [f"file://{page}"], capture_output=True, text=True,
                          timeout=300).stdout


def pre(dom, name):
    found = re.search(f'<pre id="{name}">(.*?)</pre>', dom, re.S)
    return html.unescape(found.group(1)) if found else None


def run(arguments, data):
    return subprocess.run([PROGRAM, *arguments], input=data, capture_output=True, env=ENGLISH)


def first_difference(ours, theirs):
    at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b),
              min(len(ours), len(theirs)))
    return f"at {at}: ours {ours[max(0, at - 16):at + 16]!r}, Chromium's {theirs[max(0, at - 16):at + 16]!r}"


def main():
    if BROWSER is None:
        print("chromium is not installed")
        sys.exit(77)
    sequences = ([bytes([b]) for b in range(0x80, 0x100)]
                 + [bytes([lead, b]) for lead in range(0x81, 0xFF) for b in range(0x100)]
                 + [bytes([a, b, c, d]) for a in range(0x81, 0x85) for b in range(0x30, 0x3A)
                    for c in range(0x81, 0xFF) for d in range(0x30, 0x3A)][:39420])
    data = b"".join(s + b"\n" for s in sequences)
    code_points = [c for c in range(FIRST, LAST + 1) if not 0xD800 <= c <= 0xDFFF]
    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "gb18030.html")
        with open(page, "w", encoding="ascii") as f:
            f.write(PAGE % {"hex": data.hex(), "first": FIRST, "last": LAST})
        dom = browse(folder, page)
    decoded, encoded = pre(dom, "decoded"), pre(dom, "encoded")
    if decoded is None or encoded is None:
        check("Chromium ran the page", False, dom[:300])
        finish()

    theirs = "".join(chr(int(c, 16)) for c in decoded.split()).encode()
    ours = run(["--from=gb18030", "--gb18030=whatwg", "--convert", "--errors=replace"], data)
    check("decoding: every byte, lead byte and pair, the BMP's four-byte codes, as TextDecoder",
          ours.stdout == theirs, first_difference(ours.stdout, theirs))
    # One U+FFFD is a character: 84 31 A4 37's.
    named = ours.stderr.count(b"\n")
    check("decoding: each bad sequence named once",
          named == theirs.decode().count("\ufffd") - 1, named)

    queries = encoded.split(" ")
    text = "".join(chr(c) + "\n" for c in code_points).encode()
    ours = run(["--charset=gb18030", "--gb18030=whatwg", "--convert", "--errors=replace"], text)
    references = [c for c, q in zip(code_points, queries) if q.startswith("%26%23")]
    theirs = b"".join((b"?" if q.startswith("%26%23") else urllib.parse.unquote_to_bytes(q)) + b"\n"
                      for q in queries)
    check("encoding: every BMP code point as a gb18030 page's link query",
          len(queries) == len(code_points) and ours.stdout == theirs,
          first_difference(ours.stdout, theirs))
    missing = [int(line.split(b"U+")[1].split()[0], 16) for line in ours.stderr.splitlines()]
    check("encoding: the characters the browser cannot write named, and only they",
          missing == references, f"{[hex(c) for c in missing[:5]]} against {[hex(c) for c in references[:5]]}")
    finish()


if __name__ == "__main__":
    main()
