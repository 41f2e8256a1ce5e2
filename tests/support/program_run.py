"""What the tests of the command-line programs share: the environments that choose the
language of their messages, and the check that reports each case and counts failures."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

# gbcode-font keeps where a font's glyphs go under $XDG_CACHE_HOME: the runs of a test
# keep theirs in a folder of the test's own, gone when it ends.
_CACHE = tempfile.mkdtemp(prefix="gbcode-test-cache-")
atexit.register(shutil.rmtree, _CACHE, True)
os.environ["XDG_CACHE_HOME"] = _CACHE

# The environment with no say in the language, for a test to add its own.
WITHOUT_LOCALE = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
# The messages in English, whatever the environment's language.
ENGLISH = {**WITHOUT_LOCALE, "LC_ALL": "C.UTF-8"}

failures = []


def check(name, condition, detail=""):
    print(("ok: " if condition else "FAIL: ") + name + ("" if condition else f" {detail}"))
    if not condition:
        failures.append(name)


def finish():
    """Exits 1 when any check failed, 0 when none did."""
    sys.exit(1 if failures else 0)


def chinese_locale(folder):
    """The environment that makes zh_CN.UTF-8 (and C.UTF-8) available: none when the system
    has it, else LOCPATH naming the folder where localedef makes them."""
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "zh_CN.utf8" in listed:
        return {}
    subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8",
                    os.path.join(folder, "zh_CN.UTF-8")], check=True, capture_output=True)
    subprocess.run(["localedef", "-i", "C", "-f", "UTF-8", os.path.join(folder, "C.UTF-8")],
                   capture_output=True)
    return {"LOCPATH": folder}
