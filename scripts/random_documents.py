#!/usr/bin/env python3
"""Writes random small .docx files full of what trips a removal up: repeated words and
paragraphs inside content controls (block, inline, and stray content elements), simple and
complex fields, hyperlinks, tables, bookmarks and tracked insertions.

Usage: random_documents.py COUNT FOLDER [SEED]
Then, for example:  vandrel-cli --lines --force --output-dir OUT FOLDER/*.docx
"""
import random
import sys
import zipfile
from pathlib import Path

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" ' \
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
WORDS = ["alpha", "beta", "alpha", "gamma", "x", "x", "IMPORTANT", "text", "☐", "!", " "]

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>"""
PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>"""


def run(rng):
    text = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))
    return f'<w:r><w:t xml:space="preserve">{text}</w:t></w:r>'


def inline(rng, depth=0):
    kind = rng.randrange(9) if depth < 3 else 0
    inner = lambda: "".join(inline(rng, depth + 1) for _ in range(rng.randint(1, 2)))
    if kind == 1:
        return f"<w:sdt><w:sdtPr><w:id w:val=\"{rng.randrange(99)}\"/></w:sdtPr><w:sdtContent>{inner()}</w:sdtContent></w:sdt>"
    if kind == 2:
        return f"<w:sdtContent>{inner()}</w:sdtContent>"  # stray content element
    if kind == 3:
        return f'<w:fldSimple w:instr=" MERGEFIELD {rng.choice(WORDS).strip() or "F"} ">{inner()}</w:fldSimple>'
    if kind == 4:
        return f"<w:hyperlink>{inner()}</w:hyperlink>"
    if kind == 5:
        return ('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>'
                '<w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run(rng) +
                '<w:r><w:fldChar w:fldCharType="end"/></w:r>')
    if kind == 6:
        return f'<w:bookmarkStart w:id="{rng.randrange(9)}" w:name="b"/>{run(rng)}<w:bookmarkEnd w:id="{rng.randrange(9)}"/>'
    if kind == 7:
        return f'<w:ins w:id="{rng.randrange(99)}" w:author="a">{inner()}</w:ins>'
    return run(rng)


def paragraph(rng):
    if rng.random() < 0.15:
        return "<w:p/>"
    return "<w:p>" + "".join(inline(rng) for _ in range(rng.randint(1, 4))) + "</w:p>"


def blocks(rng, depth=0):
    out = []
    for _ in range(rng.randint(1, 6)):
        kind = rng.randrange(6) if depth < 2 else 0
        if kind == 1:
            out.append(f"<w:sdt><w:sdtContent>{blocks(rng, depth + 1)}</w:sdtContent></w:sdt>")
        elif kind == 2:
            rows = "".join(
                "<w:tr>" + "".join(f"<w:tc>{blocks(rng, depth + 1)}</w:tc>"
                                   for _ in range(rng.randint(1, 3))) + "</w:tr>"
                for _ in range(rng.randint(1, 3)))
            out.append(f"<w:tbl>{rows}</w:tbl>")
        else:
            out.append(paragraph(rng))
    return "".join(out)


def main():
    count, folder = int(sys.argv[1]), Path(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    folder.mkdir(parents=True, exist_ok=True)
    for i in range(count):
        body = blocks(rng) + "<w:p/>"
        document = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>{body}</w:body></w:document>'
        with zipfile.ZipFile(folder / f"random{i:05}.docx", "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("[Content_Types].xml", CONTENT_TYPES)
            z.writestr("_rels/.rels", PACKAGE_RELS)
            z.writestr("word/document.xml", document)


if __name__ == "__main__":
    main()
