"""The command line shared by the table generators of tools/.

Each generator is run as: GENERATOR [--check] [PATH]. Without --check it writes the
table to PATH (its default path when none is given); with --check it compares instead
and exits 1 on any difference.
"""
import sys


def parse_arguments(default_path):
    """Returns (check, path) from the command line."""
    args = sys.argv[1:]
    paths = [a for a in args if a != "--check"]
    return "--check" in args, paths[0] if paths else default_path


def write_or_check(path, data, check):
    """Writes data to path, or with check, exits 1 when the file holds other bytes."""
    if check:
        with open(path, "rb") as f:
            if f.read() != data:
                sys.exit(f"{path} differs from what {sys.argv[0]} generates")
        return
    with open(path, "wb") as f:
        f.write(data)
