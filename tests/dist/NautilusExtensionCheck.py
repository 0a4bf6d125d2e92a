# Loads the installed Nautilus extension with stand-ins for gi and Nautilus (no desktop needed) and
# checks the menu it offers and the command it starts. Usage: python3 NautilusExtensionCheck.py EXTENSION
import os
import sys
import types

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


class MenuItem:
    def __init__(self, **properties):
        self.properties = properties
        self.handlers = []

    def connect(self, signal, handler, *data):
        self.handlers.append((signal, handler, data))

    def activate(self):
        for signal, handler, data in self.handlers:
            if signal == "activate":
                handler(self, *data)


gi = types.ModuleType("gi")
gi.require_version = lambda name, version: None
repository = types.ModuleType("gi.repository")
repository.GObject = types.SimpleNamespace(GObject=type("GObject", (), {}))
repository.Nautilus = types.SimpleNamespace(MenuProvider=type("MenuProvider", (), {}), MenuItem=MenuItem)
gi.repository = repository
sys.modules["gi"] = gi
sys.modules["gi.repository"] = repository

extension = types.ModuleType("extension")
with open(sys.argv[1], encoding="utf-8") as source:
    exec(compile(source.read(), sys.argv[1], "exec"), extension.__dict__)

started = []
extension.subprocess.Popen = lambda arguments, **options: started.append((arguments, options))


class File:
    def __init__(self, path, mime="image/jpeg", scheme="file", folder=False):
        self.path, self.mime, self.scheme, self.folder = path, mime, scheme, folder

    def get_location(self):
        return types.SimpleNamespace(get_path=lambda: self.path)

    def get_uri_scheme(self):
        return self.scheme

    def is_directory(self):
        return self.folder

    def is_mime_type(self, mime):
        return mime == self.mime


provider = extension.VelorinMenuProvider()
os.environ.pop("LANGUAGE", None)
os.environ["LC_ALL"] = "cs_CZ.UTF-8"

# Names a shell would read as commands, options or several words reach the program as they are.
hostile = ["/f/a b.jpg", "/f/$(touch pwned).jpg", "/f/-x.jpg", "/f/it's \"q\".JPG", "/f/`id`;.jpg"]
items = provider.get_file_items([File(p) for p in hostile])
check(len(items) == 1, "one item for photos")
if items:
    check(items[0].properties.get("label") == "Zmenšit ve Velorinu", "Czech label: %r" % items[0].properties)
    items[0].activate()
    check(started and started[-1][0] == ["velorin", "--selection", "--"] + hostile, "argument list: %r" % started)
    check(started and not started[-1][1].get("shell", False), "no shell")

# Nautilus before 43 passes the window first; a folder alone is taken.
os.environ["LC_ALL"] = "en_US.UTF-8"
items = provider.get_file_items(object(), [File("/f/2019", mime="inode/directory", folder=True)])
check(len(items) == 1 and items[0].properties.get("label") == "Resize with Velorin", "English item for a folder")
if items:
    items[0].activate()
    check(started[-1][0] == ["velorin", "--selection", "--", "/f/2019"], "folder: %r" % started[-1][0])

# What the window does not take gets no item.
for case, files in {
    "a folder with a photo": [File("/f/2019", mime="inode/directory", folder=True), File("/f/a.jpg")],
    "a PNG": [File("/f/a.jpg"), File("/f/b.png", mime="image/png")],
    "a remote photo": [File(None, scheme="sftp")],
    "nothing": [],
}.items():
    check(provider.get_file_items(files) == [], case)

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
