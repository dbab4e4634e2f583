"""The file managers' context-menu files in the Debian package, each read
against the rules of its format: desktop-file-validate knows only types
Application, Link and Directory, so the FileManager-Actions file (Type=Action),
Dolphin's service menu (Type=Service) and the Nemo action are parsed here by
the key-file rules all three share (the Desktop Entry Specification's) and
then by their own. Every file must carry the entry's names and command as
packaging/linux/file-manager/action.cmake gives them.

    file_manager_files.py <package.deb> <name> <Chinese name> <command>
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

ACTIONS = "usr/share/file-manager/actions/zorvanel.desktop"
SERVICE_MENU = "usr/share/kio/servicemenus/zorvanel.desktop"
NEMO_ACTION = "usr/share/nemo/actions/zorvanel.nemo_action"

# Field codes: the Desktop Entry Specification's for Exec (used by Dolphin),
# FileManager-Actions' own (a superset), Nemo's tokens.
DESKTOP_ENTRY_CODES = set("fFuUick%")
FILE_MANAGER_ACTIONS_CODES = set("bBcdDfFhmMnopsuUwWxX%")
NEMO_TOKENS = set("UFPfNpDeX%")

KEY = re.compile(r"^([A-Za-z0-9-]+)(\[[A-Za-z]{2,3}(_[A-Za-z]{2})?(\.[A-Za-z0-9-]+)?(@[A-Za-z]+)?\])?$")
ESCAPES = re.compile(r"\\(.|$)")


class KeyFileError(Exception):
    pass


def parse_key_file(path):
    """Groups of keys in order, by the shared rules: UTF-8, comments and
    blank lines, [group] headers met once, Key[locale]=value with a key of
    A-Za-z0-9- met once per group, only \\s \\n \\t \\r \\\\ \\; escapes, no
    key before the first group."""
    with open(path, "rb") as file:
        data = file.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        raise KeyFileError("not UTF-8: %s" % error)
    groups, current = {}, None
    for number, line in enumerate(text.split("\n"), 1):
        where = "%s:%d" % (os.path.basename(path), number)
        if line.strip() == "" or line.startswith("#"):
            continue
        if line.startswith("["):
            if not line.endswith("]") or any(c in line[1:-1] for c in "[]") or not line[1:-1]:
                raise KeyFileError(where + ": bad group header " + line)
            name = line[1:-1]
            if name in groups:
                raise KeyFileError(where + ": group met twice: " + name)
            current = groups[name] = {}
            continue
        if current is None:
            raise KeyFileError(where + ": a key before the first group")
        if "=" not in line:
            raise KeyFileError(where + ": neither key, group nor comment: " + line)
        key, value = (part.strip() for part in line.split("=", 1))
        if not KEY.match(key):
            raise KeyFileError(where + ": bad key " + key)
        if key in current:
            raise KeyFileError(where + ": key met twice: " + key)
        for escape in ESCAPES.findall(value):
            if escape not in "sntr\\;":
                raise KeyFileError(where + ": bad escape \\" + escape)
        current[key] = value
    return groups


def string_list(value):
    if not value.endswith(";"):
        raise KeyFileError("a list must end with ';': " + value)
    return value[:-1].split(";")


def field_codes(command):
    return re.findall(r"%(.)", command)


class FileManagerFiles(unittest.TestCase):
    root = name = name_zh = command = None

    def read(self, relative):
        path = os.path.join(self.root, relative)
        self.assertEqual(os.stat(path).st_mode & 0o7777, 0o644, relative + ": mode")
        return parse_key_file(path)

    def assert_names(self, group, where, keys=("Name",)):
        for key in keys:
            self.assertEqual(group.get(key), self.name, where + ": " + key)
            for locale in ("zh_CN", "zh"):
                self.assertEqual(group.get("%s[%s]" % (key, locale)), self.name_zh,
                                 "%s: %s[%s]" % (where, key, locale))

    def test_file_manager_actions(self):
        groups = self.read(ACTIONS)
        entry = groups["Desktop Entry"]
        self.assertEqual(entry.get("Type"), "Action")
        self.assert_names(entry, ACTIONS, ("Name", "Tooltip"))
        profiles = string_list(entry["Profiles"])
        self.assertTrue(profiles, "an action needs a profile")
        for profile in profiles:
            group = groups["X-Action-Profile " + profile]
            self.assertEqual(string_list(group["MimeTypes"]), ["all/all"], "every file and folder")
            self.assertEqual(group.get("Exec"), self.command)
            self.assertLessEqual(set(field_codes(group["Exec"])), FILE_MANAGER_ACTIONS_CODES)
        self.assertEqual(set(groups) - {"Desktop Entry"}, {"X-Action-Profile " + p for p in profiles},
                         "every other group is a listed profile")

    def test_dolphin_service_menu(self):
        groups = self.read(SERVICE_MENU)
        entry = groups["Desktop Entry"]
        self.assertEqual(entry.get("Type"), "Service")
        self.assertEqual(string_list(entry["MimeType"]), ["all/all"], "every file and folder")
        actions = string_list(entry["Actions"])
        self.assertTrue(actions)
        for action in actions:
            group = groups["Desktop Action " + action]
            self.assert_names(group, SERVICE_MENU + " " + action)
            self.assertEqual(group.get("Exec"), self.command)
            codes = field_codes(group["Exec"])
            self.assertLessEqual(set(codes), DESKTOP_ENTRY_CODES)
            # At most one of the list codes, standing as an argument of its own.
            self.assertLessEqual(sum(code in "fFuU" for code in codes), 1)
            self.assertRegex(group["Exec"], r"(^| )%[fFuU]( |$)")

    def test_nemo_action(self):
        groups = self.read(NEMO_ACTION)
        self.assertEqual(list(groups), ["Nemo Action"])
        action = groups["Nemo Action"]
        self.assert_names(action, NEMO_ACTION, ("Name", "Comment"))
        self.assertEqual(action.get("Exec"), self.command)
        self.assertLessEqual(set(field_codes(action["Exec"])), NEMO_TOKENS)
        self.assertEqual(action.get("Selection"), "notnone")
        # "any" is one of Nemo's single-entry values (files and folders);
        # beside another value it would be taken for an extension.
        self.assertEqual(string_list(action["Extensions"]), ["any"])
        # Nemo quotes each path itself when no Quote is asked for; with one,
        # a quote in a name would end the argument early.
        self.assertNotIn("Quote", action)
        self.assertNotIn("%", action["Name"], "Nemo would expand a token in the name")
        self.assertEqual(string_list(action["Dependencies"]), ["zorvanel"])


def main():
    deb, FileManagerFiles.name, FileManagerFiles.name_zh, FileManagerFiles.command = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["dpkg-deb", "-x", deb, work], check=True)
        FileManagerFiles.root = work
        result = unittest.main(argv=sys.argv[:1], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
