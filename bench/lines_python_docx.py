#!/usr/bin/python3
"""Removes duplicate paragraphs from a .docx with python-docx, by the same steps as
vandrel-cli --lines: each paragraph compared with those after it up to the next blank one,
equal ones deleted, stopping once the deletions reach the paragraphs left. The yardstick of
bench/compare.sh.

Usage: lines_python_docx.py INPUT OUTPUT
"""
import sys

import docx


def compared(paragraph):
    return paragraph.text.replace("\r", "")


def blank(paragraph):
    return compared(paragraph).strip(" ") == ""


def remove_duplicate_lines(document):
    paragraphs = list(document.paragraphs)
    removed = [False] * len(paragraphs)
    removals = 0

    def following(index):
        index += 1
        while index < len(paragraphs) and removed[index]:
            index += 1
        return index

    if len(paragraphs) <= 1:
        return
    current = 0
    while current < len(paragraphs):
        candidate = following(current)
        while candidate < len(paragraphs):
            if compared(paragraphs[candidate]) == compared(paragraphs[current]):
                element = paragraphs[candidate]._element
                element.getparent().remove(element)
                removed[candidate] = True
                removals += 1
            candidate = following(candidate)
            if candidate < len(paragraphs) and blank(paragraphs[candidate]):
                break
            if removals >= len(paragraphs) - removals:
                break
        current = following(current)
        if removals >= len(paragraphs) - removals:
            return


def main():
    document = docx.Document(sys.argv[1])
    remove_duplicate_lines(document)
    document.save(sys.argv[2])


if __name__ == "__main__":
    main()
