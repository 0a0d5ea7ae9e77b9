#!/usr/bin/python3
"""Writes the .docx fixtures of the model's tests with python-docx (run by hand; the
generated files are checked in, so the tests never need python-docx)."""

import struct
import zlib
from pathlib import Path

from docx import Document
from docx.shared import Pt, RGBColor

HERE = Path(__file__).resolve().parent


def tiny_png(path):
    """A 2x2 red PNG, written without an imaging library."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    path.write_bytes(png)


def formatted():
    document = Document()
    document.add_heading("Title line", level=1)
    paragraph = document.add_paragraph("Plain then ")
    bold = paragraph.add_run("bold")
    bold.bold = True
    paragraph.add_run(" and ")
    red = paragraph.add_run("red")
    red.font.color.rgb = RGBColor(0xC0, 0x00, 0x00)
    red.font.size = Pt(14)
    document.add_paragraph("Second line")
    document.add_paragraph("Listed", style="List Number")
    picture = HERE / "tiny.png"
    tiny_png(picture)
    document.add_paragraph().add_run().add_picture(str(picture))
    picture.unlink()
    table = document.add_table(rows=1, cols=2)
    table.cell(0, 0).text = "cell one"
    table.cell(0, 1).text = "cell two"
    document.add_paragraph("Second line")
    document.save(HERE / "formatted.docx")


if __name__ == "__main__":
    formatted()
