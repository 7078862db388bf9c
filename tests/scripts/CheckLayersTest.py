#!/usr/bin/env python3
"""The layer checker fails on each way a room can reach upward, and passes the tree as it is."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(REPO, "scripts", "check-layers.py")


def append(path, line):
    with open(path, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def replace(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, f"{old!r} is not in {path}"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        for top in ("src", "tools"):
            shutil.copytree(os.path.join(REPO, top), os.path.join(self.root, top))

    def check(self):
        run = subprocess.run([sys.executable, CHECKER, "--root", self.root], capture_output=True, text=True)
        return run.returncode, run.stderr

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(self.check(), (0, ""))

    def test_each_upward_reach_fails_and_is_named(self):
        cases = [
            # (what is changed, the fault the checker must name)
            (lambda src: append(f"{src}/gameui/CoinArea.cpp", '#include "puzzle/SolvingArea.h"'),
             'src/gameui/CoinArea.cpp:'),
            (lambda src: append(f"{src}/rewards/ADManager.h", '#include "stageselect/SelectStageController.h"'),
             "rewards includes stageselect/SelectStageController.h (stageselect)"),
            # Two rooms on one level may not use each other either.
            (lambda src: append(f"{src}/collection/CollectPopup.cpp", '#include "result/ResultScene.h"'),
             "collection includes result/ResultScene.h (result)"),
            (lambda src: append(f"{src}/frame/Toast.cpp", '#include "gameui/PopupManager.h"'),
             "frame includes gameui/PopupManager.h (gameui)"),
            (lambda src: replace(f"{src}/CMakeLists.txt", "bv_room(bv_rewards rewards bv_gameui)",
                             "bv_room(bv_rewards rewards bv_gameui bv_play)"),
             "bv_rewards links bv_gameui bv_play; the table says bv_gameui"),
        ]
        for change, fault in cases:
            with self.subTest(fault=fault):
                self.setUp()
                change(os.path.join(self.root, "src"))
                code, err = self.check()
                self.assertEqual(code, 1, err)
                self.assertIn(fault, err)


if __name__ == "__main__":
    unittest.main()
