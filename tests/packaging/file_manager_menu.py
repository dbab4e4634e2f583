"""The context-menu entry as a user meets it: a real file manager (PCManFM,
PCManFM-Qt and Caja, which read the FileManager-Actions file, or Nemo, which
reads its own action) on a display of its own (Xvfb), driven with xdotool, with the
package unpacked and first on the search paths. A plain file's menu shows
the entry (the screenshot is kept); chosen with two files and a folder
selected, it starts one zorvanel whose path box holds all three, every byte
of the names intact.

The menu is read with tesseract, which finds where the entry is drawn, so
the test clicks where a user would. The real zorvanel of the package runs
with the window probe preloaded, which reports the path box and closes it.

    file_manager_menu.py pcmanfm|pcmanfm-qt|nemo|caja <package.deb> <window probe> <screenshot.png>
Exit code 77 (skipped) when the file manager, xdotool, Xvfb, ImageMagick or
tesseract is missing. With ZORVANEL_KEEP_WORK set, the work folder (the
package, the noted arguments, the program's errors) stays for a look.
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# A space, quotes, a percent sign, a leading dash and Chinese, in the file's
# name and in its folder's.
ODD_NAME = '-x "quoted" 100%.txt'
FOLDER_NAME = "加密 文件"
PLAIN_NAME = "plain.txt"
SUBFOLDER_NAME = "a folder"
TOOLS = ("xdotool", "Xvfb", "import", "tesseract")
ENTRY = "Encrypt or decrypt with Zorvanel"
# How each file manager is started on a folder, what it needs, and the
# submenu that holds the entry, if any. All but PCManFM want a session bus;
# dbus-run-session gives each one of its own, which ends with it. Caja's
# actions plug-in gathers the actions in a submenu of its own.
MANAGERS = {
    "pcmanfm": (["pcmanfm"], ("pcmanfm",), None),
    "pcmanfm-qt": (["dbus-run-session", "--", "pcmanfm-qt"], ("pcmanfm-qt", "dbus-run-session"), None),
    "nemo": (["dbus-run-session", "--", "nemo"], ("nemo", "dbus-run-session"), None),
    "caja": (["dbus-run-session", "--", "caja", "--no-desktop"], ("caja", "caja-actions-run", "dbus-run-session"),
             "Caja-Actions actions"),
}


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def wait_for(condition, what, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.2)
    fail("waited in vain for " + what)


def start_display(work):
    """Xvfb on the first free display; -displayfd tells which one it took."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=work)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        fail("Xvfb did not start")
    return server, ":" + number


def desktop_environment(work, root, display):
    home = os.path.join(work, "home")
    runtime = os.path.join(work, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith(("XDG_", "QT_", "LD_PRELOAD", "DBUS_"))}
    environment.update({
        "DISPLAY": display, "HOME": home, "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        # The package's own share folder first, as if it were installed.
        "XDG_DATA_DIRS": os.path.join(root, "usr", "share") + ":/usr/share",
        "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
        # No accessibility bus, no GVFS daemons: nothing that outlives the test.
        "NO_AT_BRIDGE": "1", "GIO_USE_VFS": "local",
    })
    return environment


def install_starter(work, root, probe, environment):
    """A `zorvanel` first on PATH that notes each start and its arguments,
    then runs the package's program with the probe preloaded."""
    folder = os.path.join(work, "bin")
    os.makedirs(folder)
    starter = os.path.join(folder, "zorvanel")
    with open(starter, "w") as script:
        script.write(
            "#!/bin/sh\n"
            'printf "%s\\0" "$@" > "$ZORVANEL_TEST_ARGUMENTS.$$"\n'
            'LD_PRELOAD="$ZORVANEL_TEST_PROBE" exec "$ZORVANEL_TEST_PROGRAM" "$@" 2>"$ZORVANEL_TEST_ARGUMENTS.log"\n')
    os.chmod(starter, 0o755)
    environment.update({
        "PATH": folder + ":" + environment["PATH"],
        "ZORVANEL_TEST_ARGUMENTS": os.path.join(work, "arguments"),
        "ZORVANEL_TEST_PROBE": probe,
        "ZORVANEL_TEST_PROGRAM": os.path.join(root, "usr", "bin", "zorvanel"),
        "ZORVANEL_PROBE_REPORT": os.path.join(work, "probe-report"),
    })


def ocr_words(environment, image, scale):
    table = subprocess.run(["tesseract", image, "-", "tsv"], env=environment,
                           capture_output=True, text=True, check=True).stdout
    words = []
    for line in table.splitlines()[1:]:
        cells = line.split("\t")
        if len(cells) == 12 and cells[11].strip():
            left, top, width, height = map(int, cells[6:10])
            words.append((cells[11].strip(), (left + width // 2) // scale, (top + height // 2) // scale))
    return words


def words_on_screen(environment, screenshot):
    """The words tesseract reads on the screen, in two passes: as it is, and
    twice as large in grey, which reads small menu text on a dark screen
    better; each a list of (word, x, y) in screen pixels."""
    subprocess.run(["import", "-window", "root", screenshot], env=environment, check=True)
    enlarged = screenshot + ".ocr.png"
    subprocess.run(["import", "-window", "root", "-resize", "200%", "-colorspace", "Gray", enlarged],
                   env=environment, check=True)
    try:
        return [ocr_words(environment, screenshot, 1), ocr_words(environment, enlarged, 2)]
    finally:
        os.remove(enlarged)


def letters(text):
    """Only letters and digits: OCR may see an underline or a comma next to a word."""
    return re.sub(r"[^A-Za-z0-9]", "", text)


def find_line(passes, wanted):
    """The centre of the last word of `wanted` where its words stand in a
    row, in the first pass that read them."""
    parts = [letters(part) for part in wanted.split()]
    for words in passes:
        texts = [letters(word[0]) for word in words]
        for start in range(len(texts) - len(parts) + 1):
            if texts[start:start + len(parts)] == parts:
                return words[start + len(parts) - 1][1:]
    return None


def xdotool(environment, *arguments):
    subprocess.run(["xdotool", *arguments], env=environment, check=True)
    time.sleep(0.5)


def read_probe_report(path):
    """The probe's QDataStream of a QMap<QString, QString>."""
    with open(path, "rb") as stream:
        data = stream.read()
    position = 4
    values = {}

    def text():
        nonlocal position
        (length,) = struct.unpack_from(">I", data, position)
        position += 4
        if length == 0xFFFFFFFF:
            return ""
        value = data[position:position + length].decode("utf-16-be", "surrogatepass")
        position += length
        return value

    for _ in range(struct.unpack_from(">I", data, 0)[0]):
        key = text()
        values[key] = text()
    return values


def started_arguments(environment):
    folder = os.path.dirname(environment["ZORVANEL_TEST_ARGUMENTS"])
    prefix = os.path.basename(environment["ZORVANEL_TEST_ARGUMENTS"]) + "."
    starts = sorted(name for name in os.listdir(folder)
                    if name.startswith(prefix) and name[len(prefix):].isdigit())
    result = []
    for name in starts:
        with open(os.path.join(folder, name), "rb") as noted:
            result.append(noted.read().split(b"\0")[:-1])
    return result


def find_entry(environment, submenu, screenshot):
    """Where the open context menu shows the entry, opening its submenu first."""
    if submenu is not None:
        place = find_line(words_on_screen(environment, screenshot), submenu)
        if place is None:
            return None
        xdotool(environment, "mousemove", str(place[0]), str(place[1]), "click", "1")
    return find_line(words_on_screen(environment, screenshot), ENTRY)


def make_folder(work):
    folder = os.path.join(work, FOLDER_NAME)
    os.makedirs(os.path.join(folder, SUBFOLDER_NAME))
    for name in (ODD_NAME, PLAIN_NAME):
        with open(os.path.join(folder, name), "w") as file:
            file.write(name)
    return folder, sorted(os.path.join(folder, name) for name in (ODD_NAME, PLAIN_NAME, SUBFOLDER_NAME))


def stop(process):
    """The process and everything it started: they share its session."""
    if process is None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    process.wait()


def main(manager_name, deb, probe, screenshot):
    command, needed, submenu = MANAGERS[manager_name]
    missing = [tool for tool in TOOLS + needed if shutil.which(tool) is None]
    if missing:
        print("skipped: missing", " ".join(missing))
        return SKIPPED
    os.makedirs(os.path.dirname(screenshot), exist_ok=True)
    work = tempfile.mkdtemp(prefix="zorvanel-" + manager_name + ".")
    server = manager = None
    try:
        root = os.path.join(work, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        server, display = start_display(work)
        environment = desktop_environment(work, root, display)
        install_starter(work, root, probe, environment)
        folder, expected = make_folder(work)

        manager = subprocess.Popen(command + [folder], env=environment, start_new_session=True,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        plain = wait_for(lambda: find_line(words_on_screen(environment, screenshot), PLAIN_NAME),
                         manager_name + " showing " + PLAIN_NAME, seconds=180)

        print("== the menu of one plain file")
        xdotool(environment, "mousemove", str(plain[0]), str(plain[1]), "click", "1")
        xdotool(environment, "click", "3")
        entry = find_entry(environment, submenu, screenshot)
        if entry is None:
            fail("the menu of a plain file has no '%s' (see %s)" % (ENTRY, screenshot))
        print("the entry is shown; screenshot:", screenshot)

        print("== the entry chosen with two files and a folder selected")
        xdotool(environment, "key", "Escape")
        xdotool(environment, "key", "Escape")
        xdotool(environment, "key", "ctrl+a")
        xdotool(environment, "mousemove", str(plain[0]), str(plain[1]), "click", "3")
        entry = find_entry(environment, submenu, work + "/all.png")
        if entry is None:
            fail("the menu of the whole selection has no entry")
        xdotool(environment, "mousemove", str(entry[0]), str(entry[1]), "click", "1")
        wait_for(lambda: os.path.exists(environment["ZORVANEL_PROBE_REPORT"]), "the window's report")
        time.sleep(1)  # a second start, if any, would show by now

        starts = started_arguments(environment)
        if len(starts) != 1 or sorted(argument.decode() for argument in starts[0]) != expected:
            fail("expected one start with %r, got %r" % (expected, starts))
        path_box = read_probe_report(environment["ZORVANEL_PROBE_REPORT"]).get("pathBox")
        if path_box != "".join(argument.decode() + "\r\n" for argument in starts[0]):
            fail("the path box holds %r" % path_box)
        print("one window, its path box:", repr(path_box))
        print(manager_name + " menu: as expected")
        return 0
    finally:
        stop(manager)
        if server is not None:
            server.terminate()
            server.wait()
        if not os.environ.get("ZORVANEL_KEEP_WORK"):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], *map(os.path.abspath, sys.argv[2:])))
