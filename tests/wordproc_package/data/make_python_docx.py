#!/usr/bin/python3
"""Writes python_docx.docx, a fixture made by another program (Debian's python3-docx).

Run from this folder: /usr/bin/python3 make_python_docx.py
"""
import io
import struct
import zlib

from docx import Document
from docx.shared import Inches


def tiny_png():
    """A 2x2 red PNG, so the script needs no image file."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


document = Document()
document.add_heading("Fixture heading", level=1)
paragraph = document.add_paragraph("Plain text, then ")
paragraph.add_run("bold text").bold = True
paragraph.add_run(", then plain again.")
table = document.add_table(rows=2, cols=2)
for row, cells in enumerate(table.rows):
    for column, cell in enumerate(cells.cells):
        cell.text = f"cell {row}{column}"
document.add_paragraph("A picture follows:")
document.add_picture(io.BytesIO(tiny_png()), width=Inches(0.5))
document.add_paragraph("Last paragraph.")
document.save("python_docx.docx")
