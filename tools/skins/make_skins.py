#!/usr/bin/env python3
"""Writes the shipped skins (skins/<name>/) and the program icon.

For each skin: skin.xml, thumbnail.png, the pictures in images/ and the GUI
descriptions in layout/ (rendered from tools/skins/layout/ by layouts.py);
then lumivex/resources/Lumivex.ico. Everything is made from the palettes of
palettes.py; the output holds no time stamps, so the same sources give the
same bytes.

With --check nothing is changed: the files are made in a temporary folder and
compared with the checked-in ones; the exit status is 1 and the differing
files are printed when they are not the same (a test runs this).

Usage: tools/skins/make_skins.py [--check]
"""

import argparse
import filecmp
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from app_pictures import app_pictures, thumbnail  # noqa: E402
from control_pictures import control_pictures  # noqa: E402
from glyphs import glyph_pictures  # noqa: E402
from icon import icon_file  # noqa: E402
from palettes import PALETTE_KEYS, SKINS, Tones  # noqa: E402
from skin_xml import skin_xml  # noqa: E402

SKINS_FOLDER = "skins"
ICON_PATH = os.path.join("lumivex", "resources", "Lumivex.ico")


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def render_layouts_of(skin_folder, palette):
    """The layouts, once layouts.py is there to render them."""
    if not os.path.exists(os.path.join(HERE, "layouts.py")):
        return
    from layouts import render_layouts
    render_layouts(os.path.join(skin_folder, "layout"), palette)


def write_skin(skin, skin_folder):
    tones = Tones(skin)
    palette = {key: skin["palette"][key] for key in PALETTE_KEYS}
    write_file(os.path.join(skin_folder, "skin.xml"), skin_xml(skin["name"], palette, tones).encode("ascii"))
    write_file(os.path.join(skin_folder, "thumbnail.png"), thumbnail(tones).png())
    pictures = {}
    for made in (control_pictures(tones), glyph_pictures(tones), app_pictures(tones)):
        pictures.update(made)
    for name, canvas in sorted(pictures.items()):
        write_file(os.path.join(skin_folder, "images", name + ".png"), canvas.png())
    render_layouts_of(skin_folder, palette)


def write_all(root):
    for skin in SKINS:
        write_skin(skin, os.path.join(root, SKINS_FOLDER, skin["name"]))
    write_file(os.path.join(root, ICON_PATH), icon_file())


def relative_files(root, folder):
    found = set()
    for base, _folders, files in os.walk(os.path.join(root, folder)):
        for name in files:
            found.add(os.path.relpath(os.path.join(base, name), root))
    return found


def differences(made_root, checked_root):
    """The files that are only in one of the trees or differ in bytes."""
    made = relative_files(made_root, SKINS_FOLDER) | {ICON_PATH}
    checked = relative_files(checked_root, SKINS_FOLDER) | {ICON_PATH}
    differing = []
    for path in sorted(made | checked):
        first, second = os.path.join(made_root, path), os.path.join(checked_root, path)
        if not (os.path.isfile(first) and os.path.isfile(second) and filecmp.cmp(first, second, shallow=False)):
            differing.append(path)
    return differing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the checked-in files, change nothing")
    arguments = parser.parse_args()
    if not arguments.check:
        shutil.rmtree(os.path.join(ROOT, SKINS_FOLDER), ignore_errors=True)
        write_all(ROOT)
        return 0
    with tempfile.TemporaryDirectory() as temporary:
        write_all(temporary)
        differing = differences(temporary, ROOT)
    for path in differing:
        print("differs from the generator: %s" % path)
    if differing:
        print("run tools/skins/make_skins.py and check in the result")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
