#!/usr/bin/env python3
"""Known answers for Zorvanel's encrypted files and remembered-password texts.

Written apart from the C++ engine, with nothing but the standard library
(hashlib's MD5 and a small RC4 of its own), so that a mistake the engine and
its other tests share cannot pass known_answer_test. Whoever changes this
script must work from the description of the format, never from the C++ code
or from files the C++ code wrote.

    python3 generate.py          rewrite the files beside this script
    python3 generate.py --check  compare them with what it would write

The encrypted file, as written here:

    position 0   31 43 32 01, the marker 20071217 as a little-endian int32
    position 4   MD5 of the password bytes, 32 lowercase hex characters
    position 36  MD5 of the content, 32 lowercase hex characters
    position 68  content length N, little-endian signed int32
    position 72  the N content bytes

Every byte from position 4 on is XOR-ed with a keystream byte that depends
only on the password and the position x: output byte 36 + (x mod 4096) of RC4
keyed with the 40-byte key of page x div 4096. The key of page P is the word W
(keystream bytes 4P .. 4P+3 of RC4 keyed with the password itself), then the
MD5 digest of the password with its 16 bytes in reverse order as 32 lowercase
hex characters, then W XOR P as a little-endian 32-bit integer.

The remembered password is kept as the text cipher below applies it under the
key text "4862": RC4's shape, but its two running positions are 1-based and
enter the next sums that way, so it is not RC4.
"""

import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

MARKER = (20071217).to_bytes(4, "little", signed=True)
PLAIN_PREFIX = 4
PAGE = 4096
REMEMBERED_KEY = b"4862"


# --- RC4, the published key schedule and output generator ----------------

def rc4(key, skip, count):
    """Output bytes skip .. skip+count-1 of RC4 keyed with key."""
    s = list(range(256))
    j = 0
    for n in range(256):
        j = (j + s[n] + key[n % len(key)]) % 256
        s[n], s[j] = s[j], s[n]
    out = bytearray()
    i = j = 0
    for _ in range(skip + count):
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(s[(s[i] + s[j]) % 256])
    return bytes(out[skip:])


# --- the encrypted file ---------------------------------------------------

def md5_hex(data):
    return hashlib.md5(data).hexdigest().encode("ascii")


def key_digest(password):
    """The digest bytes in reverse order, as lowercase hex text."""
    text = hashlib.md5(password).digest()[::-1].hex().encode("ascii")
    # The same text the long way round: hex of the digest, neighbouring
    # characters swapped, the whole reversed.
    other = bytearray(md5_hex(password))
    for k in range(0, 32, 2):
        other[k], other[k + 1] = other[k + 1], other[k]
    assert bytes(other[::-1]) == text
    return text


def page_key(word, digest, page):
    low = (int.from_bytes(word, "little") ^ page).to_bytes(4, "little")
    return word + digest + low


def plain_stream(password, content):
    return (MARKER + md5_hex(password) + md5_hex(content)
            + len(content).to_bytes(4, "little", signed=True) + content)


def encrypt(password, content):
    """The encrypted file, byte by byte from the keystream's definition."""
    out = bytearray(plain_stream(password, content))
    pages = (len(out) + PAGE - 1) // PAGE
    words = rc4(password, 0, 4 * pages)
    digest = key_digest(password)
    for page in range(pages):
        first = page * PAGE
        last = min(len(out), first + PAGE)
        stream = rc4(page_key(words[4 * page:4 * page + 4], digest, page), 36, last - first)
        for x in range(max(first, PLAIN_PREFIX), last):
            out[x] ^= stream[x - first]
    return bytes(out)


def transform_range(password, position, data):
    """The same cipher the way the engine runs it over one range: the page
    words drawn in one pass, a first page entered at an offset, then whole
    pages. Only to check encrypt() against a second reading of the format."""
    data = bytearray(data)
    start, length = 0, len(data)
    if PLAIN_PREFIX - position > 0:
        start = PLAIN_PREFIX - position
        length -= start
        if length <= 0:
            return bytes(data)
        position = PLAIN_PREFIX
    page, offset = divmod(position, PAGE)
    words = rc4(password, 4 * page, 4 * (length // PAGE) + 8)
    digest = key_digest(password)
    word = 0
    skip = 36 + offset
    while length > 0:
        count = min(PAGE - (skip - 36), length)
        stream = rc4(page_key(words[word:word + 4], digest, page), skip, count)
        for k in range(count):
            data[start + k] ^= stream[k]
        start += count
        length -= count
        page += 1
        word += 4
        skip = 36
    return bytes(data)


# --- the remembered-password text cipher ----------------------------------

def text_keystream(key, count):
    """Followed step by step with its 1-based running positions I and J."""
    table = [key[n % len(key)] if key else 0 for n in range(256)]
    state = list(range(256))
    j = 0
    for n in range(256):
        j = ((j + state[n] + table[n]) % 256) + 1
        state[n], state[j - 1] = state[j - 1], state[n]
    out = []
    i = j = 0
    for _ in range(count):
        i = ((i + 1) % 256) + 1
        j = ((j + state[i - 1]) % 256) + 1
        state[i - 1], state[j - 1] = state[j - 1], state[i - 1]
        out.append(state[(state[i - 1] + state[j - 1]) % 256])
    return out


def text_keystream_as_rc4_variant(key, count):
    """The same keystream told as its differences from RC4, 0-based: every
    swap partner after the first one more than RC4's, i stepping by two."""
    table = [key[n % len(key)] if key else 0 for n in range(256)]
    s = list(range(256))
    partner = -1
    for n in range(256):
        partner = (partner + 1 + s[n] + table[n]) % 256
        s[n], s[partner] = s[partner], s[n]
    out = []
    i, j = -1, -1
    for _ in range(count):
        i = (i + 2) % 256
        j = (j + 1 + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(s[(s[i] + s[j]) % 256])
    return out


def text_encrypt(text, key):
    stream = text_keystream(key, len(text))
    assert stream == text_keystream_as_rc4_variant(key, len(text))
    return "".join("%02X," % (b ^ k) for b, k in zip(text, stream))


# --- the cases ------------------------------------------------------------

def lcg_bytes(seed, count):
    """Content too large to commit, made again by the test: a 32-bit linear
    congruential generator, state = state * 1664525 + 1013904223 mod 2^32,
    stepped before each byte, the byte being the state's top eight bits."""
    state = seed
    out = bytearray(count)
    for k in range(count):
        state = (state * 1664525 + 1013904223) % 2**32
        out[k] = state >> 24
    return bytes(out)


CHINESE_PASSWORD = bytes.fromhex("D6D0CEC4C3DCC2EB")  # 中文密码 in code page 936
MIB = 1 << 20

# name, password bytes, content. Stored whole, plain and encrypted.
FILE_CASES = [
    # 72 bytes: the marker, two digests and a length word of 0.
    ("empty", b"secret", b""),
    # Zero, 0x1A and 0xFF bytes are content like any other, never text ends.
    ("few_bytes", b"zorvanel", b"known answer\x00\x1a\xff\r\n"),
    # The file runs from page 0 into page 1: positions 4095 and 4096 are
    # content bytes 4023 and 4024, under two different page keys.
    ("page_boundary", b"page-boundary", lcg_bytes(4096, PAGE - 72 + 200)),
    # 中文 password bytes and content in code page 936 (测试 = B2E2 CAD4).
    ("chinese_password", CHINESE_PASSWORD, bytes.fromhex("B2E2CAD4") + b" \xd6\xd0\xce\xc4\r\n"),
    # Only the first 256 password bytes key RC4, but the digests take all 300.
    ("long_password", b"".join(b"%03d-" % n for n in range(60)), b"long password"),
]

# name, password bytes, seed, content length. The content is lcg_bytes(seed,
# length); kept as the MD5 of the content and of the encrypted file. The
# engine moves content in chunks that end at multiples of 1 MiB of file
# position.
STREAM_CASES = [
    ("ends_at_chunk_end", b"chunk-boundary", 1, MIB - 72),
    ("one_byte_into_second_chunk", b"chunk-boundary", 2, MIB - 72 + 1),
    ("three_chunks", CHINESE_PASSWORD, 3, 2 * MIB + 1000),
]

# Passwords kept under the remembered-password key text. 188 bytes: the
# keystream's running position wraps after 128 bytes.
REMEMBERED_PASSWORDS = [
    b"",
    b"abc",
    b"secret",
    CHINESE_PASSWORD,
    bytes(range(0x21, 0x7F)) * 2,
]


def hex_or_dash(data):
    return data.hex().upper() if data else "-"


def outputs():
    """Every file this script writes, name to bytes."""
    files = {}
    lines = [
        "# Known answers of the encrypted file format and of the remembered-password",
        "# text cipher, written by generate.py beside this file (python3 generate.py).",
        "# Fields are separated by one space; \"-\" stands for an empty field.",
        "#",
        "# file NAME PASSWORD_HEX PLAIN_FILE ENCRYPTED_FILE",
        "#   ENCRYPTED_FILE is PLAIN_FILE encrypted with the password bytes.",
        "# stream NAME PASSWORD_HEX SEED LENGTH CONTENT_MD5 ENCRYPTED_MD5",
        "#   The content is LENGTH bytes of a 32-bit linear congruential generator:",
        "#   state = SEED; for each byte, state = state * 1664525 + 1013904223",
        "#   mod 2^32, then the byte is state >> 24.",
        "# remembered KEY_HEX PASSWORD_HEX CIPHER_TEXT",
        "#   CIPHER_TEXT is the password's bytes enciphered under the key text.",
    ]
    for name, password, content in FILE_CASES:
        encrypted = encrypt(password, content)
        assert len(encrypted) == 72 + len(content)
        assert encrypted[:4] == MARKER
        assert transform_range(password, 0, encrypted) == plain_stream(password, content)
        files[name + ".plain"] = content
        files[name + ".encrypted"] = encrypted
        lines.append("file %s %s %s.plain %s.encrypted" % (name, hex_or_dash(password), name, name))
    for name, password, seed, length in STREAM_CASES:
        content = lcg_bytes(seed, length)
        lines.append("stream %s %s %d %d %s %s" % (
            name, hex_or_dash(password), seed, length,
            hashlib.md5(content).hexdigest(), hashlib.md5(encrypt(password, content)).hexdigest()))
    for password in REMEMBERED_PASSWORDS:
        cipher_text = text_encrypt(password, REMEMBERED_KEY)
        assert len(cipher_text) == 3 * len(password)
        lines.append("remembered %s %s %s" % (
            hex_or_dash(REMEMBERED_KEY), hex_or_dash(password), cipher_text or "-"))
    files["manifest.txt"] = ("\n".join(lines) + "\n").encode("ascii")
    return files


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print("usage: generate.py [--check]", file=sys.stderr)
        return 2
    files = outputs()
    if not check:
        for name, data in files.items():
            with open(os.path.join(HERE, name), "wb") as out:
                out.write(data)
        return 0
    stale = []
    for name, data in sorted(files.items()):
        path = os.path.join(HERE, name)
        if not os.path.exists(path):
            stale.append(name + ": missing")
            continue
        with open(path, "rb") as stored:
            kept = stored.read()
        if kept != data:
            where = next((k for k in range(min(len(kept), len(data))) if kept[k] != data[k]),
                         min(len(kept), len(data)))
            stale.append("%s: differs from byte %d on (%d bytes kept, %d generated)"
                         % (name, where, len(kept), len(data)))
    own = {"generate.py", ".gitattributes"}
    for name in sorted(os.listdir(HERE)):
        if name not in files and name not in own and not name.startswith("__"):
            stale.append(name + ": not written by generate.py")
    for line in stale:
        print(line, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
