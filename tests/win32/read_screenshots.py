#!/usr/bin/env python3
"""Reads the captions back off the pictures the DPI tests left (the main
window, a progress window and a message box, at 96, 120, 144 and 192 dpi, in
Chinese and in English) with tesseract, each inside the rectangle its control
has on the screen: a caption cut off by its control, or drawn too small to
read, does not read back whole.

    read_screenshots.py <artifacts folder>

Each picture NAME-screen.png comes with NAME.txt, which says the window's
language, the window's rectangle and each text with its control's rectangle.
The window is cut out of the screen as NAME.png, kept for a person to look
at. Exit code 77 (skipped) when tesseract, its Chinese and English data or
ImageMagick are missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata

SKIPPED = 77
DPIS = (96, 120, 144, 192)
LANGUAGES = ("zh", "en")
WINDOWS = ("main", "progress", "message")
TESSERACT_LANGUAGE = {"zh": "chi_sim", "en": "eng"}


def tools_missing():
    missing = [tool for tool in ("tesseract", "convert") if shutil.which(tool) is None]
    if missing:
        return " and ".join(missing)
    listed = subprocess.run(["tesseract", "--list-langs"], capture_output=True, text=True).stdout.split()
    absent = [data for data in TESSERACT_LANGUAGE.values() if data not in listed]
    return "tesseract's " + ", ".join(absent) if absent else None


def read_listing(path):
    language, window, texts = None, None, []
    with open(path, encoding="utf-8") as listing:
        for line in listing.read().splitlines():
            cells = line.split("\t")
            if cells[0] == "language":
                language = cells[1]
            elif cells[0] == "window":
                window = tuple(map(int, cells[1:5]))
            elif cells[0] == "text":
                texts.append((tuple(map(int, cells[1:5])), "\t".join(cells[5:])))
    return language, window, texts


def comparable(text):
    """The letters that must read back: full-width forms as their plain ones,
    no spaces, no line breaks, case kept."""
    plain = unicodedata.normalize("NFKC", text)
    return "".join(character for character in plain if not character.isspace())


# How a part is prepared for tesseract: as it is in grey; with its faint
# strokes (small CJK glyphs are drawn in light grey) made black; and light on
# dark turned round (the pressed 置顶 is white on blue).
PREPARATIONS = ([], ["-normalize", "-threshold", "85%"], ["-negate", "-normalize", "-threshold", "50%"])


def ocr(screen, box, language, dpi, work):
    """What tesseract reads inside box, enlarged and prepared a few ways, one
    reading at a time; then inside a box two (96-dpi) pixels smaller all
    round, clear of a focused button's dotted rectangle."""
    image = os.path.join(work, "part.png")
    inset = round(2 * dpi / 96)
    for left, top, right, bottom, scale in [(*box, scale) for scale in (400, 600)] + [
            (box[0] + inset, box[1] + inset, box[2] - inset, box[3] - inset, 400)]:
        for preparation in PREPARATIONS:
            subprocess.run(["convert", screen, "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                            "-colorspace", "Gray", "-resize", f"{scale}%", *preparation, "-bordercolor", "white",
                            "-border", "24", image], check=True)
            for mode in ("7", "8"):
                text = subprocess.run(["tesseract", image, "-", "-l", TESSERACT_LANGUAGE[language], "--psm", mode],
                                      capture_output=True, text=True).stdout
                yield text.strip()


def is_chinese(text):
    return any("\u4e00" <= character <= "\u9fff" for character in text)


def reads_as(reading, wanted):
    """The whole text is there. Tesseract misreads some small CJK glyphs (a
    12-pixel 密 has strokes in light grey), so a Chinese text also passes as
    a stretch of its length that starts with its first character, ends with
    its last (from three characters on) and holds half of its characters in
    place: a text cut off loses characters at an end. Whether each caption
    fits its control is also measured on Windows, in the window's font."""
    if wanted in reading:
        return True
    if not is_chinese(wanted):
        return False
    for start in range(len(reading) - len(wanted) + 1):
        stretch = reading[start:start + len(wanted)]
        same = sum(1 for a, b in zip(stretch, wanted) if a == b)
        ends_match = stretch[0] == wanted[0] and (len(wanted) < 3 or stretch[-1] == wanted[-1])
        if ends_match and same * 2 >= len(wanted):
            return True
    return False


def check_picture(folder, name, dpi, work):
    """Problems with one picture; none when every text reads back."""
    listing = os.path.join(folder, name + ".txt")
    screen = os.path.join(folder, name + "-screen.png")
    if not (os.path.exists(listing) and os.path.exists(screen)):
        return [f"{name}: no picture (the DPI test did not leave one)"]
    _, window, texts = read_listing(listing)
    left, top, right, bottom = window
    subprocess.run(["convert", screen, "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                    os.path.join(folder, name + ".png")], check=True)
    problems = []
    for box, text in texts:
        wanted = comparable(text)
        # The whole text, anywhere in what is read: a control's edge may read
        # as a stroke beside it, and a stage word has its percent after it.
        seen = []
        # The system's own words (a message box's button) are in the
        # system's language, whatever the window speaks.
        script = "zh" if is_chinese(text) else "en"
        for reading in ocr(screen, box, script, dpi, work):
            seen.append(reading)
            if reads_as(comparable(reading), wanted):
                print(f"{name}: read {text!r}")
                break
        else:
            problems.append(f"{name}: {text!r} did not read back; tesseract read {seen[:2]!r}")
    return problems


def main():
    folder = sys.argv[1]
    missing = tools_missing()
    if missing:
        print(f"skipped: no {missing}")
        return SKIPPED
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for dpi in DPIS:
            for language in LANGUAGES:
                for window in WINDOWS:
                    problems += check_picture(folder, f"dpi{dpi}-{language}-{window}", dpi, work)
    for problem in problems:
        print("FAILED:", problem)
    print(f"{len(DPIS) * len(LANGUAGES) * len(WINDOWS)} pictures, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
