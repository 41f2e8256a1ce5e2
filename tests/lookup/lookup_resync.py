#!/usr/bin/env python3
"""gbcode-lookup --convert's bytes against Python's codecs, with the program's known
differences from them as tests/support/gb_sets.py's Reading lists them:

- Every two-byte sequence, each followed by a line feed, read in each set with
  --errors=replace: one U+FFFD for each bad sequence, the bytes after a stray lead byte
  that cannot continue it read anew, and each bad sequence named once.
- Random damaged texts (bytes deleted, inserted, replaced, the end cut; a fixed seed)
  converted from each set and from UTF-8 to each other one under replace, escape and
  skip: byte for byte what Python's decoding then encoding writes with replace,
  backslashreplace and ignore, and a message for each bad sequence and each character
  the target lacks.

Usage: lookup_resync.py PROGRAM
"""
import codecs
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from gb_sets import Reading  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
POLICIES = ("replace", "escape", "skip")


class Utf8:
    """UTF-8 as Python's codec reads it: a bad sequence the start of a character up to
    the byte that breaks it."""
    name = "utf-8"

    def decode(self, data, policy):
        bad = 0

        def counted(error):
            nonlocal bad
            bad += 1
            return codecs.lookup_error(Reading.HANDLERS[policy])(error)

        codecs.register_error("gbcode-counted", counted)
        return data.decode("utf-8", "gbcode-counted"), bad

    def encode(self, text, policy):
        return text.encode("utf-8"), 0


def options(reading, option):
    if reading.name == "utf-8":
        return []
    base, _, edition = reading.name.partition("-")
    return [f"{option}={base}"] + ([f"--gb18030={edition}"] if edition else [])


def run(arguments, data):
    return subprocess.run([PROGRAM, *arguments], input=data, capture_output=True, env=ENGLISH)


def first_difference(ours, theirs):
    at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b),
              min(len(ours), len(theirs)))
    return f"at {at}: ours {ours[max(0, at - 12):at + 12]!r}, Python's {theirs[max(0, at - 12):at + 12]!r}"


def check_two_byte_sequences(reading):
    data = b"".join(bytes([a, b]) + b"\n" for a in range(256) for b in range(256))
    text, bad = reading.decode(data, "replace")
    result = run([*options(reading, "--from"), "--convert", "--errors=replace"], data)
    expected = text.encode()
    check(f"{reading.name}: every two-byte sequence resynchronises as Python's codec reads it",
          result.stdout == expected and result.returncode == 1,
          first_difference(result.stdout, expected))
    named = result.stderr.count(b"\n")
    check(f"{reading.name}: each bad sequence named once", named == bad,
          f"{named} lines, {bad} bad")


def pool(reading):
    """Characters to make texts of: ASCII, and those of the set Python's codec and the
    program both have (all, for UTF-8, a few that no GB2312 or GBK has among them)."""
    characters = [chr(c) for c in range(0x20, 0x7F)] + ["\n"] * 8
    if reading.name == "utf-8":
        return characters + list("你好國镕€©ñß😀\U00020000\u3000\ufe10")
    codec = reading.codec
    pairs = [bytes([a, b]) for a in range(0x81, 0xFF) for b in range(0x40, 0xFF)]
    for pair in pairs:
        try:
            character = pair.decode(codec)
        except UnicodeDecodeError:
            continue
        if ord(character) not in reading.decoded:
            characters.append(character)
    if codec == "gb18030":
        rng = random.Random(18030)
        characters += [chr(rng.choice([rng.randrange(0x80, 0xD800), rng.randrange(0x10000, 0x110000)]))
                       for _ in range(2000)]
        characters = [c for c in characters if ord(c) not in reading.decoded]
    return characters


def damaged(rng, data):
    data = bytearray(data)
    awkward = b"\x80\xff\x7f\n\x30\x39\x81\xa1\xa0\xfe\xe4\xbd\xf0\x9f\xed"
    for _ in range(rng.randint(1, 5)):
        at = rng.randrange(len(data) + 1)
        byte = rng.choice([rng.randrange(256), rng.choice(awkward)])
        kind = rng.randrange(10)
        if kind < 3 and at < len(data):
            del data[at]
        elif kind < 6:
            data.insert(at, byte)
        elif kind < 9 and at < len(data):
            data[at] = byte
        elif kind == 9:
            del data[at:]
    return bytes(data)


def check_damaged_texts(sources, targets):
    rng = random.Random(28)
    for source in sources:
        characters = pool(source)
        for target in targets:
            # One --gb18030 for both: the editions are not converted into each other.
            if source.name == target.name or {source.name, target.name} == {"gb18030", "gb18030-2005"}:
                continue
            _, replacement_missing = target.encode("\ufffd", "replace")
            for policy in POLICIES:
                mismatches = []
                for _ in range(8):
                    text = "".join(rng.choice(characters) for _ in range(rng.randint(1, 60)))
                    data = damaged(rng, source.encode(text, "replace")[0])
                    read, bad = source.decode(data, policy)
                    expected, missing = target.encode(read, policy)
                    if policy == "replace":
                        missing -= bad * replacement_missing
                    arguments = [*options(source, "--from"), *options(target, "--charset"),
                                 "--convert", f"--errors={policy}"]
                    result = run(arguments, data)
                    named = result.stderr.count(b"\n")
                    if (result.stdout != expected or named != bad + missing
                            or result.returncode != (1 if bad + missing else 0)):
                        mismatches.append(f"{data!r}: {first_difference(result.stdout, expected)}, "
                                          f"{named} messages for {bad} bad and {missing} missing, "
                                          f"status {result.returncode}")
                check(f"{source.name} to {target.name}, {policy}: damaged texts as Python's codecs",
                      not mismatches, mismatches[:2])


def main():
    readings = [Reading(name) for name in ("gb2312", "gbk", "gb18030", "gb18030-2005")]
    for reading in readings:
        check_two_byte_sequences(reading)
    every = [Utf8(), *readings]
    check_damaged_texts(every, every)
    finish()


if __name__ == "__main__":
    main()
