#!/usr/bin/python3
"""An independent writer and reader of Zorvanel's strong format, made from
docs/FORMAT.md alone with PyNaCl's bindings of libsodium (Debian's
python3-nacl); none of Zorvanel's code is used. The known-answer files
strong_*.zvn beside this script were written by it:

    strong_format.py write PASSWORD_FILE PLAIN_FILE OUT_FILE   (cost: 1 pass, 8 MiB)
    strong_format.py read PASSWORD_FILE IN_FILE OUT_FILE       (exit status 1 when refused)
    strong_format.py generate                                  (writes the known answers again)

A password file holds the password's UTF-8 bytes on its first line.
"""
import os
import struct
import sys

from nacl import bindings as sodium

MARKER = bytes([0xC1, 0x5A, 0x56, 0x4E, 0x0D, 0x0A, 0x1A, 0x0A])
HEADER_BYTES = 90
CHUNK = 65536
ABYTES = sodium.crypto_secretstream_xchacha20poly1305_ABYTES
TAG_MESSAGE = sodium.crypto_secretstream_xchacha20poly1305_TAG_MESSAGE
TAG_FINAL = sodium.crypto_secretstream_xchacha20poly1305_TAG_FINAL


def derive(password, salt, passes, memory_kib):
    material = sodium.crypto_pwhash_alg(64, password, salt, passes, memory_kib * 1024,
                                        sodium.crypto_pwhash_ALG_ARGON2ID13)
    return material[:32], material[32:]


def write(password, plain, passes=1, memory_kib=8192):
    salt = os.urandom(16)
    key, check = derive(password, salt, passes, memory_kib)
    state = sodium.crypto_secretstream_xchacha20poly1305_state()
    stream_header = sodium.crypto_secretstream_xchacha20poly1305_init_push(state, key)
    header = MARKER + bytes([1, 1]) + struct.pack("<II", passes, memory_kib) + salt + check + stream_header
    assert len(header) == HEADER_BYTES
    out = [header]
    pieces = [plain[at:at + CHUNK] for at in range(0, len(plain) - len(plain) % CHUNK, CHUNK)]
    pieces.append(plain[len(plain) - len(plain) % CHUNK:])  # the short final chunk, maybe empty
    for index, piece in enumerate(pieces):
        final = index == len(pieces) - 1
        out.append(sodium.crypto_secretstream_xchacha20poly1305_push(
            state, piece, header if index == 0 else None, TAG_FINAL if final else TAG_MESSAGE))
    return b"".join(out)


def read(password, data):
    """The content, or a string naming why the file is refused."""
    if len(data) < 8 or data[:8] != MARKER:
        return "not encrypted"
    if len(data) < HEADER_BYTES:
        return "damaged"
    version, kdf = data[8], data[9]
    if version != 1 or kdf != 1:
        return "newer"
    passes, memory_kib = struct.unpack("<II", data[10:18])
    if not (1 <= passes <= 16 and 8 <= memory_kib <= 1024 * 1024):
        return "cost"
    salt, check, stream_header = data[18:34], data[34:66], data[66:90]
    key, derived_check = derive(password, salt, passes, memory_kib)
    if derived_check != check:
        return "wrong password"
    state = sodium.crypto_secretstream_xchacha20poly1305_state()
    try:
        sodium.crypto_secretstream_xchacha20poly1305_init_pull(state, stream_header, key)
    except Exception:
        return "damaged"
    content = []
    at = HEADER_BYTES
    first = True
    while True:
        piece = data[at:at + CHUNK + ABYTES]
        if len(piece) < ABYTES:
            return "damaged"
        try:
            plain, tag = sodium.crypto_secretstream_xchacha20poly1305_pull(
                state, piece, data[:HEADER_BYTES] if first else None)
        except Exception:
            return "damaged"
        first = False
        at += len(piece)
        short = len(piece) < CHUNK + ABYTES
        if tag != (TAG_FINAL if short else TAG_MESSAGE):
            return "damaged"
        content.append(plain)
        if short:
            break
    if at != len(data):
        return "damaged"
    return b"".join(content)


def password_of(path):
    with open(path, "rb") as file:
        line = file.read().split(b"\n")[0]
    return line[:-1] if line.endswith(b"\r") else line


SAMPLES = [
    # name, password, content length
    ("strong_empty", "secret".encode(), 0),
    ("strong_exact_chunk", "secret".encode(), 65536),
    ("strong_chinese_password", "密码 ok".encode(), 65536 + 1000),
]


def sample_content(length):
    state = 12345
    out = bytearray()
    for _ in range(length):
        state = (state * 1664525 + 1013904223) % 2 ** 32
        out.append(state >> 24)
    return bytes(out)


def generate(folder):
    for name, password, length in SAMPLES:
        with open(os.path.join(folder, name + ".zvn"), "wb") as file:
            file.write(write(password, sample_content(length)))
        with open(os.path.join(folder, name + ".plain"), "wb") as file:
            file.write(sample_content(length))
        with open(os.path.join(folder, name + ".password"), "wb") as file:
            file.write(password + b"\n")


def main(arguments):
    if arguments[:1] == ["generate"]:
        generate(os.path.dirname(os.path.abspath(__file__)))
        return 0
    if len(arguments) != 4 or arguments[0] not in ("write", "read"):
        print(__doc__, file=sys.stderr)
        return 2
    password = password_of(arguments[1])
    with open(arguments[2], "rb") as file:
        data = file.read()
    result = write(password, data) if arguments[0] == "write" else read(password, data)
    if isinstance(result, str):
        print("refused: " + result, file=sys.stderr)
        return 1
    with open(arguments[3], "wb") as file:
        file.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
