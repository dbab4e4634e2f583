"""The Files (Nautilus) extension of the Debian package, loaded as
python3-nautilus loads it but with stand-ins for the gi modules, so it runs
without Files: the items it offers for a selection, their labels in English
and Chinese, and the argument vector it starts when chosen; then over the
real bindings, with names that are not UTF-8.

    nautilus_extension.py <package.deb> <name> <Chinese name> <program>
"""
import os
import subprocess
import sys
import tempfile
import types
import unittest
from unittest import mock

EXTENSION = "usr/share/nautilus-python/extensions/zorvanel.py"


class StubGObject:
    pass


class StubMenuProvider:
    pass


class StubMenuItem:
    def __init__(self, name, label, icon=None, tip=None):
        self.name, self.label, self.icon, self.tip = name, label, icon, tip
        self.handlers = []

    def connect(self, signal, handler, *data):
        self.handlers.append((signal, handler, data))

    def activate(self):
        for signal, handler, data in self.handlers:
            if signal == "activate":
                handler(self, *data)


class StubLocation:
    def __init__(self, path):
        self.path = path

    def get_path(self):
        return self.path


class StubFileInfo:
    """A selected file; a file on another machine has no local path."""

    def __init__(self, path):
        self.location = StubLocation(path)

    def get_location(self):
        return self.location


class StubGio:
    """Records each process started: its argument vector and flags."""

    class SubprocessFlags:
        NONE = 0

    def __init__(self):
        self.spawned = []
        stub = self

        class Subprocess:
            @staticmethod
            def new(argv, flags):
                stub.spawned.append((list(argv), flags))
                return object()

        self.Subprocess = Subprocess


def load_module(name, path):
    """The extension's file run as a module of its own, as Files' loader runs it."""
    module = types.ModuleType(name)
    module.__file__ = path
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module

def load_extension(path, required):
    """The extension module over stand-in gi modules; `required` collects the
    versions it asks for."""
    gio = StubGio()
    gi = types.ModuleType("gi")
    gi.require_version = lambda name, version: required.append((name, version))
    repository = types.ModuleType("gi.repository")
    repository.Gio = gio
    repository.GObject = types.SimpleNamespace(GObject=StubGObject)
    repository.Nautilus = types.SimpleNamespace(MenuProvider=StubMenuProvider, MenuItem=StubMenuItem)
    gi.repository = repository
    saved = {name: sys.modules.get(name) for name in ("gi", "gi.repository")}
    sys.modules.update({"gi": gi, "gi.repository": repository})
    try:
        module = load_module("zorvanel_extension", path)
    finally:
        for name, module_before in saved.items():
            if module_before is None:
                sys.modules.pop(name, None)
            else:
                sys.modules[name] = module_before
    return module, gio


class NautilusExtension(unittest.TestCase):
    path = name = name_zh = program = None
    ODD = '/home/user/加密 文件/-x "quoted" 100%.txt'
    FOLDER = "/home/user/a folder"

    def setUp(self):
        self.required = []
        self.module, self.gio = load_extension(self.path, self.required)
        self.provider = self.module.ZorvanelMenuProvider()

    def items(self, paths, *window):
        return self.provider.get_file_items(*window, [StubFileInfo(path) for path in paths])

    def test_asks_for_the_nautilus_api_it_is_written_for(self):
        self.assertIn(self.required[0], [("Nautilus", "4.0"), ("Nautilus", "3.0")])

    def test_one_item_starts_one_window_with_every_path(self):
        for window in ((), ("window",)):  # Nautilus 43 passes no window, older ones do
            with self.subTest(window=window):
                self.gio.spawned.clear()
                items = self.items([self.ODD, self.FOLDER, "/home/user/plain.txt"], *window)
                self.assertEqual(len(items), 1)
                self.assertEqual(items[0].icon, "zorvanel")
                items[0].activate()
                self.assertEqual(self.gio.spawned, [
                    ([os.fsencode(path) for path in (self.program, self.ODD, self.FOLDER, "/home/user/plain.txt")],
                     StubGio.SubprocessFlags.NONE)])

    def test_files_without_a_local_path_are_left_out(self):
        self.assertEqual(self.items([None]), [])
        items = self.items([None, self.ODD])
        items[0].activate()
        self.assertEqual(self.gio.spawned[0][0], [os.fsencode(self.program), os.fsencode(self.ODD)])

    def test_nothing_starts_before_the_item_is_chosen(self):
        self.items([self.ODD])
        self.assertEqual(self.gio.spawned, [])

    def test_label_follows_the_language(self):
        cases = [
            ({}, self.name),
            ({"LANG": "zh_CN.UTF-8"}, self.name_zh),
            ({"LANG": "zh_TW.UTF-8"}, self.name_zh),
            ({"LANG": "de_DE.UTF-8"}, self.name),
            ({"LANG": "zh_CN.UTF-8", "LC_ALL": "C.UTF-8"}, self.name),
            ({"LANG": "C.UTF-8", "LC_MESSAGES": "zh_CN.UTF-8"}, self.name_zh),
            ({"LANGUAGE": "zh_CN:en", "LANG": "en_GB.UTF-8"}, self.name_zh),
            ({"LANGUAGE": "", "LANG": "zh_CN.UTF-8"}, self.name_zh),
        ]
        for environment, label in cases:
            with self.subTest(environment=environment):
                with mock.patch.dict(os.environ, environment, clear=True):
                    self.assertEqual(self.items([self.ODD])[0].label, label)


def real_nautilus_available():
    try:
        import gi
        gi.require_version("Nautilus", "4.0")
        from gi.repository import Nautilus  # noqa: F401
        return True
    except (ImportError, ValueError):
        return False


@unittest.skipUnless(real_nautilus_available(), "no python3-nautilus with the Nautilus 4.0 bindings")
class RealNautilusBindings(unittest.TestCase):
    """The same extension over the real bindings of Files 43: its class
    registers as a MenuProvider, its item is a real Nautilus.MenuItem, and
    choosing it starts the program found on PATH with every name intact."""

    def start_from_real_item(self, paths):
        """Chooses the item for these paths (bytes) with the program found on
        PATH; the argument bytes the program was started with."""
        from gi.repository import Gio, GLib
        with tempfile.TemporaryDirectory() as work:
            program = os.path.join(work, NautilusExtension.program)
            noted = os.path.join(work, "arguments")
            with open(program, "w") as script:
                script.write('#!/bin/sh\nprintf "%%s\\0" "$@" > "%s.tmp" && mv "%s.tmp" "%s"\n' % (noted, noted, noted))
            os.chmod(program, 0o755)
            module = load_real_extension(NautilusExtension.path)
            selection = [types.SimpleNamespace(get_location=lambda path=path: Gio.File.new_for_path(os.fsdecode(path)))
                         for path in paths]
            with mock.patch.dict(os.environ, {"PATH": work + ":" + os.environ["PATH"], "LANG": "C.UTF-8"}):
                items = module.ZorvanelMenuProvider().get_file_items(selection)
                self.assertEqual([item.props.label for item in items], [NautilusExtension.name])
                items[0].activate()
            context = GLib.MainContext.default()
            for _ in range(100):
                if os.path.exists(noted):
                    break
                context.iteration(False)
                __import__("time").sleep(0.05)
            with open(noted, "rb") as arguments:
                return arguments.read().split(b"\0")[:-1]

    def test_chosen_item_starts_the_program_on_path(self):
        paths = [os.fsencode(NautilusExtension.ODD), os.fsencode(NautilusExtension.FOLDER)]
        self.assertEqual(self.start_from_real_item(paths), paths)

    def test_names_that_are_not_utf8_arrive_byte_exact_in_order(self):
        # "café" from a Latin-1 system and "报告" in code page 936 (GBK), as an
        # older disk or archive keeps them.
        odd_names = {"latin-1": "/home/user/caf\u00e9.txt".encode("latin-1"),
                     "cp936": "/home/user/\u62a5\u544a.txt".encode("gbk")}
        plain = [b"/home/user/a.txt", os.fsencode(NautilusExtension.ODD)]
        for encoding, odd in odd_names.items():
            for place in ("first", "middle", "last"):
                with self.subTest(encoding=encoding, place=place):
                    paths = {"first": [odd, *plain], "middle": [plain[0], odd, plain[1]],
                             "last": [*plain, odd]}[place]
                    self.assertEqual(self.start_from_real_item(paths), paths)


def load_real_extension(path):
    return load_module("zorvanel_extension_real", path)


def main():
    deb, NautilusExtension.name, NautilusExtension.name_zh, NautilusExtension.program = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["dpkg-deb", "-x", deb, work], check=True)
        NautilusExtension.path = work + "/" + EXTENSION
        result = unittest.main(argv=sys.argv[:1], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
