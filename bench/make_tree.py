#!/usr/bin/env python3
"""Makes the benchmark's tree of many small files, the same bytes every time.

Usage: make_tree.py FOLDER [FILES]

FILES files (default 20000) in 20 folders of 10 folders each, sizes from 0 to
150,000 bytes, most of them small (the shape of a photo library or a folder
of documents): a size is 150,000 * u**3.9 for u uniform in [0, 1), about
614 MB in all. The bytes are slices of one 16 MiB block of pseudo-random
bytes, so making the tree costs little more than writing it. A fixed seed
gives the same names, sizes and bytes on every machine.
"""
import os
import random
import sys

SEED = 20261213
LARGEST = 150_000
SKEW = 3.9
POOL_BYTES = 16 << 20


def main() -> None:
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20_000
    generator = random.Random(SEED)
    pool = generator.randbytes(POOL_BYTES)
    outer, inner = 20, 10
    per_folder = -(-count // (outer * inner))
    made = 0
    total = 0
    for first in range(outer):
        for second in range(inner):
            if made == count:
                break
            here = os.path.join(folder, f"d{first:02}", f"e{second}")
            os.makedirs(here, exist_ok=True)
            for index in range(min(per_folder, count - made)):
                size = int(LARGEST * generator.random() ** SKEW)
                start = generator.randrange(POOL_BYTES - size + 1)
                with open(os.path.join(here, f"f{index:03}.bin"), "wb") as file:
                    file.write(pool[start:start + size])
                made += 1
                total += size
    print(f"{made} files, {total} bytes")


if __name__ == "__main__":
    main()
