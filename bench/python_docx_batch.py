#!/usr/bin/python3
"""Writes a batch of small .docx files the way another program makes them: python-docx's
own template (its styles parts alone hold about 870 KB), a heading and some dozens of short
paragraphs in blocks, a third of them repeated. The batch input of bench/compare.sh.

Usage: python_docx_batch.py OUTPUT_FOLDER COUNT [SEED]
"""
import os
import random
import sys

import docx

WORDS = ("amber basin cedar delta ember fjord garnet harbor inlet juniper kestrel lagoon "
         "meadow nettle orchard pebble quarry rowan saffron thistle umber valley willow "
         "yarrow zephyr").split()


def sentence(rng):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 9))).capitalize() + "."


def write_one(path, rng):
    document = docx.Document()
    document.add_heading(sentence(rng), level=1)
    seen = []
    for _ in range(rng.randint(3, 8)):
        for _ in range(rng.randint(3, 8)):
            text = rng.choice(seen) if seen and rng.random() < 0.3 else sentence(rng)
            seen.append(text)
            document.add_paragraph(text)
        document.add_paragraph("")
    document.save(path)


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    os.makedirs(folder, exist_ok=True)
    for n in range(count):
        write_one(os.path.join(folder, "note-%04d.docx" % n), rng)


if __name__ == "__main__":
    main()
