"""The Nemo action's Exec line through Nemo's own expansion of %F, with the
GLib functions Nemo calls. Nemo (5.6, Debian 12) builds one command line:
each selected path, quoted with g_shell_quote when the action asks for no
Quote, joined by a space (no Separator given), in place of %F; it then
splits that line with g_shell_parse_argv (g_spawn_command_line_async) and
starts the program. Its sample action says so: names with spaces and other
shell characters "will now be passed on correctly no matter what, even when
Quote is not set". The names here must come out as the program's arguments,
byte for byte.

    nemo_expansion.py <package.deb>
Exit code 77 (skipped) without Python's GObject bindings (python3-gi).
"""
import os
import subprocess
import sys
import tempfile

try:
    from gi.repository import GLib
except ImportError:
    print("skipped: no python3-gi")
    sys.exit(77)

NEMO_ACTION = "usr/share/nemo/actions/zorvanel.nemo_action"
NAMES = [
    "/home/user/加密 文件/-x \"quoted\" 100%.txt",
    "/home/user/it's $HOME `id` \\ *.txt",
    "/home/user/%F %U %% tokens",
    "/home/user/a folder",
    "/home/user/line\nbreak\ttab",
]


def nemo_command_line(exec_line, paths):
    """%F replaced as Nemo replaces it; the search for the next token goes on
    after what was put in, so a name holding %U stays as it is."""
    inserted = " ".join(GLib.shell_quote(path) for path in paths)
    position = exec_line.index("%F")
    return exec_line[:position] + inserted + exec_line[position + 2:]


def main(deb):
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["dpkg-deb", "-x", deb, work], check=True)
        key_file = GLib.KeyFile()
        key_file.load_from_file(os.path.join(work, NEMO_ACTION), GLib.KeyFileFlags.NONE)
    exec_line = key_file.get_string("Nemo Action", "Exec")
    failures = 0
    for paths in ([NAMES[0]], NAMES):
        line = nemo_command_line(exec_line, paths)
        parsed, argv = GLib.shell_parse_argv(line)
        if not parsed or argv != ["zorvanel", *paths]:
            print("FAILED: %r became %r" % (line, argv))
            failures += 1
    if failures:
        return 1
    print("nemo expansion: every name arrives as one argument, intact")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
