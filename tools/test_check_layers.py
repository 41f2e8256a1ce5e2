#!/usr/bin/env python3
"""Tests tools/check_layers.py on small trees: a clean one, and one include that goes up
planted in each way it can be written, between the top layers and between ui/'s parts."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


CLEAN = {
    "core/A.h": "#pragma once\n#include <string>\n",
    "core/A.cpp": '#include "core/A.h"\n#include "data/Table.inc"\n',
    "core/data/Table.inc": "// table\n",
    "ui/B.h": '#pragma once\n#include "core/A.h"\n#include <QWidget>\n',
    "ui/B.cpp": '#include "ui/B.h"\n#include "B.h"\n#include "ui/boxes/Box.h"\n',
    "ui/text/Text.h": '#pragma once\n#include "core/A.h"\n',
    "ui/boxes/Box.h": '#pragma once\n#include "ui/text/Text.h"\n#include "Box2.h"\n',
    "ui/boxes/Box2.h": "#pragma once\n",
    "ui/frame/Frame.h": "#pragma once\n#include <QWidget>\n",
    "app/C.cpp": '#include "app/C.h"\n#include "ui/B.h"\n#include "core/A.h"\n'
                 '#include "ui/frame/Frame.h"\n',
    "app/C.h": "#pragma once\n",
    "cli/Error.h": '#pragma once\n#include "core/A.h"\n',
    "lookup/main.cpp": '#include "core/A.h"\n#include "cli/Error.h"\n#include "lookup/main.h"\n',
    "lookup/main.h": "#pragma once\n",
    "bench/D.h": "#pragma once\n",
    "tests/E.h": "#pragma once\n",
}


class CheckLayers(unittest.TestCase):
    def run_check(self, planted):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**CLEAN, **planted})
            result = subprocess.run([sys.executable, CHECK, root], capture_output=True,
                                    text=True)
            return result.returncode, result.stdout

    def test_clean_tree_passes(self):
        self.assertEqual(self.run_check({}), (0, ""))

    def test_each_include_that_goes_up_is_refused(self):
        cases = {
            "core including ui": ("core/A.cpp", '#include "ui/B.h"\n'),
            "core including app, with angles": ("core/A.h", "#include <app/C.h>\n"),
            "ui including app": ("ui/B.cpp", '#include "app/C.h"\n'),
            "ui including app by a relative path": ("ui/B.cpp", '#include "../app/C.h"\n'),
            "core/data including ui": ("core/data/Table.inc", '#include "../../ui/B.h"\n'),
            "app including bench": ("app/C.cpp", '#include "bench/D.h"\n'),
            "ui including tests": ("ui/B.h", '#  include "tests/E.h"\n'),
            "app including a header not written yet": ("app/C.cpp", '#include "tests/F.h"\n'),
            "core including Qt": ("core/A.h", "#include <QString>\n"),
            "lookup including ui": ("lookup/main.cpp", '#include "ui/B.h"\n'),
            "lookup including Qt": ("lookup/main.h", "#include <QtCore/QString>\n"),
            "cli including lookup": ("cli/Error.h", '#include "lookup/main.h"\n'),
            "cli including Qt": ("cli/Error.h", "#include <QString>\n"),
            "core including cli": ("core/A.cpp", '#include "cli/Error.h"\n'),
            "a ui part including a later one": ("ui/text/Text.h", '#include "ui/boxes/Box.h"\n'),
            "a ui part including another": ("ui/frame/Frame.h", '#include "../boxes/Box2.h"\n'),
            "a ui part including the window": ("ui/boxes/Box2.h", '#include "ui/B.h"\n'),
            "a ui part including a header not written yet": ("ui/text/Text.h",
                                                             '#include "ui/Form.h"\n'),
        }
        for name, (path, line) in cases.items():
            with self.subTest(name):
                status, output = self.run_check({path: CLEAN[path] + line})
                self.assertEqual(status, 1)
                self.assertEqual(len(output.splitlines()), 1, output)
                self.assertTrue(output.startswith(path + ":"), output)

    def test_a_source_in_a_folder_of_ui_that_is_no_part_is_refused(self):
        status, output = self.run_check({"ui/misc/M.cpp": '#include "ui/text/Text.h"\n'})
        self.assertEqual(status, 1)
        self.assertEqual(output, "ui/misc/M.cpp: ui/misc/ is no part of ui/\n")


if __name__ == "__main__":
    unittest.main()
