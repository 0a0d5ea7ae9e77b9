#!/usr/bin/env python3
"""Writes the program-folder files of resources/: the hand pointer HAND-M.CUR, the list's drag
pointer drag.ico, the product icon vandrel.png and the documents of Samples/. Everything is drawn or written here, with the
standard library only, so the files can be rebuilt and reviewed from this one script.

    scripts/make_resources.py [--preview DIR]

--preview also writes each pointer as a PNG, enlarged, for looking at it.
"""

import argparse
import struct
import zipfile
import zlib
from pathlib import Path

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (32, 96, 200, 255)
CLEAR = (0, 0, 0, 0)


# ---------------------------------------------------------------------------------------------
# Pointer images: a shape is a set of (x, y); the outline is drawn black, the inside white.


def rounded_bar(x0, x1, y0, y1):
    """The pixels of a vertical bar whose top corners are cut off."""
    cells = {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}
    return cells - {(x0, y0), (x1, y0)}


def hand_shape():
    shape = set()
    shape |= rounded_bar(6, 9, 0, 17)    # index finger, pointing up
    shape |= rounded_bar(9, 12, 7, 17)   # middle finger
    shape |= rounded_bar(12, 15, 9, 17)  # ring finger
    shape |= rounded_bar(15, 18, 11, 18)  # little finger
    shape |= {(x, y) for x in range(6, 19) for y in range(13, 23)}  # palm
    shape -= {(6, 22), (18, 22), (18, 21)}
    # The thumb, a band slanting down to the palm.
    shape |= {(x, y) for x in range(1, 8) for y in range(11, 21) if 9 <= y - x <= 13}
    return shape


def finger_gaps():
    """Black lines between the fingers, from each finger's top down into the palm."""
    return {(9, y) for y in range(8, 15)} | {(12, y) for y in range(10, 15)} | \
        {(15, y) for y in range(12, 15)}


def arrow_shape():
    """A vertical two-headed arrow: the entry moves up or down the list."""
    shape = {(x, y) for x in range(14, 18) for y in range(6, 26)}
    for row in range(7):
        half = row + 1
        shape |= {(x, 1 + row) for x in range(16 - half, 16 + half)}
        shape |= {(x, 30 - row) for x in range(16 - half, 16 + half)}
    return shape


def draw(shape, extra_black=frozenset()):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for (x, y) in shape:
        edge = any((x + dx, y + dy) not in shape
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        pixels[y][x] = BLACK if edge or (x, y) in extra_black else WHITE
    return pixels


def drag_pixels():
    pixels = draw(arrow_shape())
    for y in (14, 15, 16, 17):  # the dragged entry, a blue bar across the shaft
        for x in range(6, 26):
            if pixels[y][x] != BLACK:
                pixels[y][x] = BLUE
    return pixels


# ---------------------------------------------------------------------------------------------
# Icon and cursor files: one 32 x 32 image, 32 bits with alpha, plus the 1-bit AND mask.


def icon_image(pixels):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask = bytearray()
    for row in reversed(pixels):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    return header + colour + bytes(mask)


def icon_file(pixels, kind, hotspot=(0, 0)):
    """kind 1 is an icon, 2 a cursor; a cursor's entry holds its hotspot."""
    image = icon_image(pixels)
    planes, bits = hotspot if kind == 2 else (1, 32)
    directory = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, planes, bits, len(image), 6 + 16)
    return directory + entry + image


def png_file(pixels, scale):
    size = len(pixels)
    rows = b""
    for row in pixels:
        line = b"".join(bytes(p) for p in row for _ in range(scale))
        rows += (b"\x00" + line) * scale

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    width = size * scale
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, width, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# The product icon, 64 x 64: a page of lines with a red badge on its lower right corner, a bar
# across it for the lines taken out. The badge is a whole circle, inside the image.

ICON_SIZE = 64
PAGE_EDGE = (40, 80, 160, 255)
PAGE_FILL = (235, 242, 255, 255)
INK = (70, 70, 80, 255)
RED = (200, 40, 40, 255)


def icon_pixels():
    pixels = [[CLEAR] * ICON_SIZE for _ in range(ICON_SIZE)]
    left, right, top, bottom = 8, 47, 3, 56
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            pixels[y][x] = PAGE_EDGE if edge else PAGE_FILL
    for y0 in (14, 23, 32):
        for y in (y0, y0 + 1):
            for x in range(15, 41):
                pixels[y][x] = INK
    centre, radius = 47.5, 13.5  # pixels 34 to 60 each way, 47 in the middle
    for y in range(ICON_SIZE):
        for x in range(ICON_SIZE):
            if (x + 0.5 - centre) ** 2 + (y + 0.5 - centre) ** 2 <= radius ** 2:
                pixels[y][x] = WHITE if 45 <= y <= 49 and 40 <= x <= 54 else RED
    return pixels


# ---------------------------------------------------------------------------------------------
# Sample documents.

SHOPPING_LIST = ["Bread", "Milk", "Eggs", "Milk", "Apples", "Bread", "",
                 "Soap", "Toothpaste", "Soap"]

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def run(text, bold=False, italic=False, colour=None):
    props = ("<w:b/>" if bold else "") + ("<w:i/>" if italic else "") + \
        (f'<w:color w:val="{colour}"/>' if colour else "")
    props = f"<w:rPr>{props}</w:rPr>" if props else ""
    return f'<w:r>{props}<w:t xml:space="preserve">{esc(text)}</w:t></w:r>'


def para(*runs, style=None):
    props = f'<w:pPr><w:pStyle w:val="{style}"/></w:pPr>' if style else ""
    body = "".join(r if r.startswith("<w:r>") else run(r) for r in runs)
    return f"<w:p>{props}{body}</w:p>"


def table(rows):
    grid = "".join('<w:gridCol w:w="3000"/>' for _ in rows[0])
    border = "".join(f'<w:{side} w:val="single" w:sz="4" w:space="0" w:color="808080"/>'
                     for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
    body = ""
    for index, row in enumerate(rows):
        cells = "".join(
            f'<w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr>'
            f'{para(run(text, bold=index == 0))}</w:tc>' for text in row)
        body += f"<w:tr>{cells}</w:tr>"
    return (f'<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>{border}'
            f'</w:tblBorders></w:tblPr><w:tblGrid>{grid}</w:tblGrid>{body}</w:tbl>')


STYLES = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles {W}>
<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif"/>
<w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>
<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:pPr><w:spacing w:before="240" w:after="120"/>
<w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:color w:val="1F3864"/><w:sz w:val="36"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/>
<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:pPr><w:spacing w:before="200" w:after="80"/>
<w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:b/><w:color w:val="2E74B5"/><w:sz w:val="28"/></w:rPr></w:style>
<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/></w:style>
</w:styles>
"""

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
</Types>
"""

PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>
"""

DOCUMENT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>
"""


def docx_file(path, body):
    document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<w:document {W}><w:body>{body}<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
                f'<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/>'
                f'</w:sectPr></w:body></w:document>\n')
    parts = [("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", PACKAGE_RELS),
             ("word/document.xml", document), ("word/_rels/document.xml.rels", DOCUMENT_RELS),
             ("word/styles.xml", STYLES)]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, text in parts:
            # A fixed date keeps the file the same from one run of this script to the next.
            package.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), text,
                             zipfile.ZIP_DEFLATED)


def meeting_notes():
    return "".join([
        para("Team meeting notes", style="Heading1"),
        para(run("Attendees: ", bold=True), "Ana, Ben and Chloe"),
        para(""),
        para("Agenda", style="Heading2"),
        para("Review last week's actions"),
        para("Plan the spring newsletter"),
        para(run("Review last week's actions", bold=True)),
        para("Choose a date for the open day"),
        para("Plan the spring newsletter"),
        para(""),
        table([["Task", "Owner"], ["Draft the newsletter", "Ana"], ["Book the hall", "Ben"]]),
        para(""),
        para(run("Next meeting: ", italic=True), run("Monday at ten", colour="C00000")),
        para(run("Next meeting: ", italic=True), run("Monday at ten", colour="C00000")),
    ])


def word_list():
    return "".join([
        para("Colours for the poster", style="Heading1"),
        para("red green blue red yellow green"),
        para(run("orange", bold=True), " blue ", run("purple", italic=True), " red"),
    ])


def write_all(folder, preview):
    folder.mkdir(parents=True, exist_ok=True)
    hand = draw(hand_shape(), finger_gaps())
    drag = drag_pixels()
    (folder / "HAND-M.CUR").write_bytes(icon_file(hand, 2, hotspot=(7, 0)))
    (folder / "drag.ico").write_bytes(icon_file(drag, 1))
    (folder / "vandrel.png").write_bytes(png_file(icon_pixels(), 1))
    samples = folder / "Samples"
    samples.mkdir(exist_ok=True)
    (samples / "Shopping list.txt").write_bytes(("\r\n".join(SHOPPING_LIST) + "\r\n").encode())
    docx_file(samples / "Meeting notes.docx", meeting_notes())
    docx_file(samples / "Word list.docx", word_list())
    if preview:
        preview.mkdir(parents=True, exist_ok=True)
        (preview / "HAND-M.png").write_bytes(png_file(hand, 8))
        (preview / "drag.png").write_bytes(png_file(drag, 8))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", type=Path, help="also write enlarged PNGs here")
    args = parser.parse_args()
    write_all(Path(__file__).resolve().parent.parent / "resources", args.preview)


if __name__ == "__main__":
    main()
