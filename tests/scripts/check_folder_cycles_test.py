"""scripts/check-folder-cycles on a copy of the tree's sources, one include
added to a file at a time: the cycles it must find and the includes it must
let pass.

    check_folder_cycles_test.py ROOT
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-folder-cycles")
TOPS = ("src", "include", "lumivex", "tests", "examples", "bench", "fuzz", "tools")
SUFFIXES = (".h", ".hpp", ".cpp", ".inc")

BACKUP_NAMES = "lumivex/history/backup/BackupNames.cpp"

# The file, the line added at its top, and folders that one reported cycle
# holds (None: none is reported).
CASES = (
    ("the tree as it is", None, None, None),
    # The backup database reaching up into the main window, whose commands
    # use the backup database: no two leaf folders include each other.
    ("an area reaching up into another's sub-folder", BACKUP_NAMES,
     '#include "lumivex/mainwindow/places/PlacesVolumes.h"', "lumivex/history lumivex/mainwindow"),
    ("the same in angle brackets", BACKUP_NAMES,
     "#include <lumivex/mainwindow/places/PlacesVolumes.h>", "lumivex/history lumivex/mainwindow"),
    # Inside one area: the history manager includes the backup database.
    ("a sub-folder including its area's top", BACKUP_NAMES,
     '#include "lumivex/history/ImageHistoryManager.h"', "lumivex/history lumivex/history/backup"),
    # The tool manager owns the history manager, whose edits reach its tools
    # through OperationTools.h.
    ("an edit including the tool manager", "lumivex/history/operations/OperationRotate.cpp",
     '#include "lumivex/tools/ToolManager.h"', "lumivex/history lumivex/tools"),
    # The layer's drawing reaching into the window core's drag and drop,
    # whose window core draws.
    ("the layer's areas", "src/winapi/gdi/Canvas.cpp", '#include "winapi/windowing/dragdrop/DropTargets.h"',
     "src/winapi/gdi src/winapi/windowing"),
    ("a system header in angle brackets", BACKUP_NAMES, "#include <vector>", None),
    ("a name in angle brackets that no file of the tree has", BACKUP_NAMES, "#include <places/PlacesVolumes.h>",
     None),
)


def copy_sources(target):
    for top in TOPS:
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in names:
                if name.endswith(SUFFIXES):
                    source = os.path.join(folder, name)
                    copy = os.path.join(target, os.path.relpath(source, ROOT))
                    os.makedirs(os.path.dirname(copy), exist_ok=True)
                    shutil.copyfile(source, copy)


class FolderCycles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = tempfile.mkdtemp(prefix="folder-cycles-")
        copy_sources(cls.tree)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree)

    def run_check(self):
        return subprocess.run([sys.executable, CHECK, self.tree], capture_output=True, text=True)

    def test_cases(self):
        for name, path, line, cycle in CASES:
            with self.subTest(name):
                original = None
                if path:
                    with open(os.path.join(self.tree, path), encoding="utf-8") as source:
                        original = source.read()
                    with open(os.path.join(self.tree, path), "w", encoding="utf-8") as source:
                        source.write(line + "\n" + original)
                try:
                    result = self.run_check()
                finally:
                    if path:
                        with open(os.path.join(self.tree, path), "w", encoding="utf-8") as source:
                            source.write(original)
                if cycle is None:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    groups = [set(line.split(": ", 1)[1].split()) for line in result.stdout.splitlines()]
                    self.assertTrue(any(set(cycle.split()) <= group for group in groups), result.stdout)


if __name__ == "__main__":
    unittest.main()
