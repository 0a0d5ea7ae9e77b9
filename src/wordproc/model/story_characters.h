#pragma once

// The characters of a document's main story, as the word processor has them:
//   - every paragraph ends with CR (13); the last paragraph of a table cell ends with CR and
//     the cell mark 7; row ends are not paragraphs;
//   - tab 9, line break 11 (w:br, w:cr), page or column break 12, non-breaking hyphen 30,
//     optional hyphen 31, footnote or endnote reference 2, w:sym its own character code;
//   - every inline object (drawing, picture, embedded object, alternate content, equation) is
//     one objectPlaceholder character, which no find text ever matches;
//   - tracked deletions, field codes, text boxes and fallback content are not in the text;
//     tracked insertions, field results, hyperlinks and content controls are.

namespace wordproc {

// The character that stands for one inline object in the text.
inline constexpr char16_t objectPlaceholder = u'\u0001';

} // namespace wordproc
