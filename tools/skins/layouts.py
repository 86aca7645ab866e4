"""The layout files of the shipped skins.

The templates in layout/ next to this file describe every window of the
program once; each skin gets them with its palette filled in. Templates use
string.Template placeholders ${key} for the palette's colours ("$$" is a
literal "$"). A template that names a key the palette lacks is an error.
"""

import pathlib
import string

TEMPLATE_FOLDER = pathlib.Path(__file__).resolve().parent / "layout"


def template_names():
    """The template file names, sorted, so every run writes the same files."""
    return sorted(path.name for path in TEMPLATE_FOLDER.glob("*.xml"))


def render_layout(text, palette):
    """One template's text with the palette's colours put in."""
    return string.Template(text).substitute(palette)


def render_layouts(out_dir, palette):
    """Writes every template, filled with `palette`, into `out_dir`."""
    out_dir = pathlib.Path(out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    for name in template_names():
        text = (TEMPLATE_FOLDER / name).read_text(encoding="ascii")
        (out_dir / name).write_bytes(render_layout(text, palette).encode("ascii"))
