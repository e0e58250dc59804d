#!/usr/bin/env python3
"""Tests of scripts/check-layers on small trees made for each case."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")

# A tree whose every include points down, with each kind of place in it.
CLEAN = {
    "platform/win/codepage.h": "#pragma once\n",
    "base/amount/amount.h": '#pragma once\n#include "platform/win/codepage.h"\n#include <string>\n',
    "database/pool/dbpool.h": '#pragma once\n#include "base/amount/amount.h"\n',
    "database/pool/dbpool.cpp": '#include "dbpool.h"\n#include "gtest/gtest.h"\n',
    "baseui/ui/dialog.h": '#pragma once\n#include "database/pool/dbpool.h"\n',
    "database/ui/setupwizard.cpp": '#include "baseui/ui/dialog.h"\n',
    "shell/app/appstate.h": '#pragma once\n#include "database/ui/setupwizard.h"\n',
    "firms/firmrecord.h": '#pragma once\n#include "shell/app/appstate.h"\n',
    "bank/banks/bankrecord.h": '#pragma once\n#include "firms/firmrecord.h"\n',
    "firms/ui/ownersheet.cpp": '#include "bank/banks/bankrecord.h"\n#include "firms/firmrecord.h"\n',
    "documents/ui/window.h": "#pragma once\n",
    "documents/ui/tests/fixture.h": '#pragma once\n#include "documents/ui/window.h"\n',
    "documents/ui/tests/window_test.cpp":
        '#include "fixture.h"\n#include "../window.h"\n  #  include "bank/banks/bankrecord.h"\n',
    "documents/tests/record_test.cpp": '// #include "jpk/jpk.h" is only a comment\n',
    "firmlist/ui/firmlistui.h": '#pragma once\n#include "documents/ui/window.h"\n',
    "venmark/main.cpp": '#include "firmlist/ui/firmlistui.h"\n',
    "bench/dao/bench_dao.cpp": '#include "venmark/subsystems.h"\n',
    "platform/README.md": "- **Stands on:** nothing of the tree.\n",
    "base/README.md": "# base\n\n- **Library:** `kalder_base`.\n- **Stands on:** `platform/` (win).\n",
    "database/README.md": "- **Stands on:** `base/`; `database/ui` on\n  `baseui/`.\n- **Used by:** `shell/`.\n",
    "baseui/README.md": "- **Stands on:** nothing; `baseui/ui` on `database/`.\n",
    "shell/README.md": "- **Stands on:** `database/` (and `database/ui`), libxslt.\n",
    "firms/README.md": "- **Stands on:** `shell/`; `firms/ui` also on the bank (`bank/`).\n",
    "bank/README.md": "- **Stands on:** `firms/` (`kalder_firms`).\n",
    "documents/README.md": "- **Stands on:** nothing yet.\n",
    "firmlist/README.md": "- **Stands on:** nothing; `firmlist/ui` on `documents/ui`.\n",
    "venmark/README.md": "- **Stands on:** `firmlist/ui`.\n",
    "bench/README.md": "- **Stands on:** `venmark/`.\n",
    "cmake/Kalder.cmake": "# helpers\n",
    "docs/ARCHITECTURE.md": "# map\n",
    "scripts/test": "#!/bin/sh\n",
    ".ci/run": "#!/bin/sh\n",
}


class CheckLayersTest(unittest.TestCase):
    def run_on(self, files, order=None):
        """Runs the script on a tree of these files, with its own order or this one."""
        with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as aside:
            for name, text in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            command = [sys.executable, SCRIPT]
            if order is not None:
                command += ["--order", os.path.join(aside, "order")]
                with open(command[-1], "w", encoding="utf-8") as f:
                    f.write(order)
            done = subprocess.run(command + [root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def planted(self, name, text):
        files = dict(CLEAN)
        files[name] = text
        return self.run_on(files)

    def test_a_tree_whose_includes_all_point_down_passes(self):
        code, out = self.run_on(CLEAN)
        self.assertEqual(code, 0, out)

    def test_an_upward_include_fails_naming_file_line_and_climb(self):
        code, out = self.planted("firms/firmrecord.cpp",
                                 '#include "firms/firmrecord.h"\n\n#include "bank/banks/bankrecord.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn('firms/firmrecord.cpp:3: firms climbs to bank: #include "bank/banks/bankrecord.h"',
                      out)
        self.assertEqual(out.count("climbs"), 1, out)

    def test_a_relative_include_climbs_as_well(self):
        code, out = self.planted("shell/app/appstate.cpp", '#include "../../firms/firmrecord.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn("shell/app/appstate.cpp:1: shell climbs to firms", out)

    def test_a_sub_folder_named_in_the_order_takes_its_own_place(self):
        code, out = self.planted("baseui/ui/browser.cpp", '#include "database/ui/setupwizard.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn("baseui/ui/browser.cpp:1: baseui climbs to database/ui", out)
        code, out = self.planted("database/folder/compact.cpp", '#include "database/ui/setupwizard.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn("database/folder/compact.cpp:1: database climbs to database/ui", out)

    def test_a_test_includes_its_own_folder_and_below_only(self):
        code, out = self.planted("documents/ui/tests/story_test.cpp", '#include "ledger/ui/bookcommands.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn("documents/ui/tests/story_test.cpp:1: documents climbs to ledger", out)

    def test_a_header_climbs_as_a_source_does(self):
        code, out = self.planted("base/dates/date.h", '#pragma once\n#include "baseui/ui/dialog.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn("base/dates/date.h:2: base climbs to baseui", out)

    def test_a_folder_without_a_place_in_the_order_fails(self):
        code, out = self.planted("newthing/thing.cpp", '#include "base/amount/amount.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn("newthing/", out)
        code, out = self.planted("notes/plan.txt", "later\n")
        self.assertEqual(code, 1, out)
        self.assertIn("notes/", out)

    def test_an_include_of_a_folder_without_a_place_fails(self):
        code, out = self.planted("base/dates/date.cpp", '#include "docs/generated.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn("base/dates/date.cpp:1", out)

    def test_a_folders_ui_may_stand_higher_than_its_core(self):
        code, out = self.run_on({
            "base/amount.h": "#pragma once\n",
            "firms/firm.h": '#pragma once\n#include "base/amount.h"\n',
            "bank/account.h": '#pragma once\n#include "firms/firm.h"\n',
            "firms/ui/sheet.cpp": '#include "bank/account.h"\n#include "firms/firm.h"\n',
            "firms/ui/tests/sheet_test.cpp": '#include "firms/ui/sheet.h"\n#include "bank/account.h"\n',
            "base/README.md": "- **Stands on:** nothing.\n",
            "firms/README.md": "- **Stands on:** `base/`; `firms/ui` also on `bank/`.\n",
            "bank/README.md": "- **Stands on:** `firms/`.\n",
        }, order="base\nfirms\nbank\nfirms/ui  above the bank\n")
        self.assertEqual(code, 0, out)

    def test_an_order_with_a_sub_folder_other_than_a_higher_ui_fails(self):
        files = {"base/amount.h": "#pragma once\n", "vat/rates/rates.h": "#pragma once\n",
                 "documents/doc.h": '#pragma once\n#include "vat/rates/rates.h"\n'}
        for order, fault in [
                ("base\nvat/rates\ndocuments\nvat\n", "vat/rates: only a top-level folder"),
                ("base\ndocuments\nvat\nvat/rates\n", "vat/rates: only a top-level folder"),
                ("base\nvat/ui\ndocuments\nvat\n", "vat/ui stands below its folder vat"),
                ("base\nvat/ui/combos\ndocuments\nvat\n", "vat/ui/combos: only a top-level folder"),
                ("base\ndocuments\nvat\nnews/ui\n", "news/ui: its folder news has no place")]:
            with self.subTest(order=order):
                code, out = self.run_on(files, order)
                self.assertEqual(code, 2, out)
                self.assertIn(fault, out)

    def test_a_sub_folder_included_from_below_its_folder_climbs(self):
        # The document register may not use a sub-folder of the declarations
        # above it: the sub-folder has the place of its folder.
        files = dict(CLEAN)
        files["vatdeclarations/rates/vatrates.h"] = '#pragma once\n#include "base/amount/amount.h"\n'
        files["documents/record/docrecord.cpp"] = '#include "vatdeclarations/rates/vatrates.h"\n'
        code, out = self.run_on(files)
        self.assertEqual(code, 1, out)
        self.assertIn("documents/record/docrecord.cpp:1: documents climbs to vatdeclarations", out)

    def test_a_build_tree_inside_the_tree_is_not_read(self):
        files = dict(CLEAN)
        files["build/CMakeCache.txt"] = "\n"
        files["build/base/moc_dialog.cpp"] = '#include "venmark/main.h"\n'
        code, out = self.run_on(files)
        self.assertEqual(code, 0, out)

    def test_a_readme_whose_stands_on_differs_from_the_includes_fails(self):
        cases = [
            # What the core includes and the README leaves out.
            ("bank/README.md", "- **Stands on:** nothing.\n",
             'bank/README.md: "Stands on" leaves out firms/, which bank includes'),
            # A folder named that nothing of the folder includes.
            ("bank/README.md", "- **Stands on:** `firms/`,\n  `docgen/`.\n",
             'bank/README.md: "Stands on" names docgen/, which bank does not include'),
            # What only the ui/ includes, named for the core.
            ("firms/README.md", "- **Stands on:** `shell/`, `bank/`.\n",
             'firms/README.md: "Stands on" leaves out bank/, which firms/ui includes'),
            ("firms/README.md", "- **Stands on:** `shell/`, `bank/`.\n",
             'firms/README.md: "Stands on" names bank/, which firms does not include'),
            # A ui/ part naming what the ui/ does not include.
            ("database/README.md", "- **Stands on:** `base/`; `database/ui` on `baseui/`, `shell/`.\n",
             'database/README.md: "Stands on" names shell/, which database/ui does not include'),
            # No line at all.
            ("documents/README.md", "# documents\n\n- **Used by:** nothing.\n",
             'documents/README.md: no "Stands on" line'),
        ]
        for name, text, fault in cases:
            with self.subTest(readme=name, fault=fault):
                code, out = self.planted(name, text)
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)

    def test_a_folder_of_code_without_a_readme_fails(self):
        files = dict(CLEAN)
        del files["venmark/README.md"]
        code, out = self.run_on(files)
        self.assertEqual(code, 1, out)
        self.assertIn('venmark/README.md: no "Stands on" line', out)

    def test_tests_and_their_fixtures_need_not_be_named(self):
        for name in ["firms/testing/fakeregister.cpp", "bank/tests/account_test.cpp",
                     "firms/ui/tests/sheet_test.cpp"]:
            with self.subTest(source=name):
                code, out = self.planted(name, '#include "base/amount/amount.h"\n')
                self.assertEqual(code, 0, out)
        # The same include in the code itself must be named.
        code, out = self.planted("bank/banks/rates.cpp", '#include "base/amount/amount.h"\n')
        self.assertEqual(code, 1, out)
        self.assertIn('bank/README.md: "Stands on" leaves out base/, which bank includes', out)


if __name__ == "__main__":
    unittest.main()
