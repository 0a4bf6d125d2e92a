# Velorin in the context menu of Nautilus (GNOME Files), through python3-nautilus: a selected
# folder, or selected JPEG photos, open in Velorin's window. The paths go to the program as an
# argument list, never through a shell, so that no file name is read as a command.
import os
import subprocess

import gi

try:
    gi.require_version("Nautilus", "4.0")
except ValueError:
    gi.require_version("Nautilus", "3.0")
from gi.repository import GObject, Nautilus

PROGRAM = "velorin"
PHOTO_TYPES = ("image/jpeg", "image/pjpeg", "image/heic", "image/heif", "image/avif", "image/webp")
LABELS = {
    "cs": ("Zmenšit ve Velorinu", "Otevře vybranou složku nebo fotografie ve Velorinu"),
    "en": ("Resize with Velorin", "Open the selected folder or photos in Velorin"),
}


def language():
    """The language of the menu: the first one the environment names, as gettext picks it."""
    for variable in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"):
        value = os.environ.get(variable, "")
        if value:
            return "cs" if value.split(":")[0].startswith("cs") else "en"
    return "en"


def selected_paths(files):
    """The local paths of a selection Velorin takes: one folder, or JPEG photos; otherwise none."""
    paths = []
    for item in files:
        location = item.get_location()
        path = location.get_path() if location is not None else None
        if item.get_uri_scheme() != "file" or not path:
            return []
        if item.is_directory():
            if len(files) != 1:
                return []
        elif not any(item.is_mime_type(kind) for kind in PHOTO_TYPES):
            return []
        paths.append(path)
    return paths


def open_in_velorin(_item, paths):
    # "--" ends the options: a photo named like one stays a photo.
    subprocess.Popen([PROGRAM, "--selection", "--", *paths], stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)


class VelorinMenuProvider(GObject.GObject, Nautilus.MenuProvider):
    def get_file_items(self, *arguments):
        # Nautilus 43 and later pass the files alone, earlier ones the window first.
        paths = selected_paths(arguments[-1])
        if not paths:
            return []
        label, tip = LABELS[language()]
        item = Nautilus.MenuItem(name="VelorinMenuProvider::Resize", label=label, tip=tip, icon="cz.velorin.Velorin")
        item.connect("activate", open_in_velorin, paths)
        return [item]
