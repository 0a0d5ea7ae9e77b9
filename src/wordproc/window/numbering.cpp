/*
 * Turns the numbering part of a package into Qt list formats and writes list markers. fromPackage
 * maps each abstract numbering's levels to their numFmt and each numbering instance to its
 * abstract id. It then notes whether any instance has a numbered level among levels 0 to 8.
 * listFormat later resolves instance, then abstract, then level format, then a Qt style indented
 * by level plus one. itemText renders a marker from a list's style and an item number through the
 * letter and roman helpers.
 */
#include "numbering.h"

#include "ooxml_reading.h"
#include "wordproc/package/xml_names.h"

namespace wordproc::window {

namespace {

const QString numberingRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering");

QTextListFormat::Style bulletFor(int level) {
    static const QTextListFormat::Style bullets[] = {
        QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
    // Bullets cycle by level: level 0 is a disc, 1 a circle, 2 a square, 3 a disc again.
    return bullets[level % 3];
}

std::optional<QTextListFormat::Style> styleFor(const QString& format, int level) {
    static const std::map<QString, QTextListFormat::Style> numbered = {
        {QStringLiteral("decimal"), QTextListFormat::ListDecimal},
        {QStringLiteral("lowerLetter"), QTextListFormat::ListLowerAlpha},
        {QStringLiteral("upperLetter"), QTextListFormat::ListUpperAlpha},
        {QStringLiteral("lowerRoman"), QTextListFormat::ListLowerRoman},
        {QStringLiteral("upperRoman"), QTextListFormat::ListUpperRoman}};
    // "none" means the level is not a list at all, so listFormat gives nullopt for it.
    if (format == u"none")
        return std::nullopt;
    if (format == u"bullet")
        return bulletFor(level);
    const auto it = numbered.find(format);
    // Any format not in the map, such as "ordinalText", falls back to plain decimal numbers.
    return it == numbered.end() ? QTextListFormat::ListDecimal : it->second;
}

QString letters(int number, char16_t first) {
    QString text;
    // Base 26 with no zero digit: 27 gives (26 % 26) 'a', then n = 26 / 26 = 1 gives another 'a',
    // so "aa"; 28 gives "ab". Zero or negative numbers give empty text.
    for (int n = number; n > 0; n = (n - 1) / 26)
        text.prepend(QChar(char16_t(first + (n - 1) % 26)));
    return text;
}

// As the page's own lists write them, which give up ("?") at 5000.
QString roman(int number, bool upper) {
    if (number >= 5000)
        return QStringLiteral("?");
    static const std::pair<int, const char*> numerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    // Greedy subtraction from the largest numeral down: 1994 takes m, cm, xc and iv, giving
    // "mcmxciv".
    for (const auto& [value, numeral] : numerals)
        for (; number >= value; number -= value)
            text += QLatin1String(numeral);
    return upper ? text.toUpper() : text;
}

} // namespace

bool Numbering::isNumbered(const QTextListFormat& list) {
    switch (list.style()) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return true;
    default:
        return false;
    }
}

QString Numbering::itemText(const QTextListFormat& list, int number) {
    QString text;
    switch (list.style()) {
    case QTextListFormat::ListLowerAlpha:
        text = letters(number, u'a');
        break;
    case QTextListFormat::ListUpperAlpha:
        text = letters(number, u'A');
        break;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        text = roman(number, list.style() == QTextListFormat::ListUpperRoman);
        break;
    default:
        text = QString::number(number);
    }
    // The suffix defaults to "." only when the list sets none; a list that sets an empty suffix
    // gets no dot at all.
    return list.numberPrefix() + text +
           (list.hasProperty(QTextFormat::ListNumberSuffix) ? list.numberSuffix()
                                                            : QStringLiteral("."));
}

Numbering Numbering::fromPackage(const Package& package) {
    Numbering numbering;
    // With no numbering part, or an unreadable one, the result is empty: every listFormat call
    // gives nullopt and hasNumberedLevels is false.
    const auto xml = relatedPartXml(package, numberingRelationship);
    if (!xml)
        return numbering;
    for (const auto& node : xml->document_element().children()) {
        if (hasLocalName(node, "abstractNum")) {
            const int abstractId = attributeNamed(node, "abstractNumId").toInt();
            for (const auto& level : node.children())
                if (hasLocalName(level, "lvl"))
                    numbering.formats_[{abstractId, attributeNamed(level, "ilvl").toInt()}] =
                        childValue(level, "numFmt");
        } else if (hasLocalName(node, "num")) {
            numbering.abstractOf_[attributeNamed(node, "numId").toInt()] =
                childValue(node, "abstractNumId").toInt();
        }
    }
    // The search stops at the first numbered level found, and only levels 0 to 8 are checked.
    for (const auto& [instance, abstract] : numbering.abstractOf_)
        for (int level = 0; level <= 8 && !numbering.numbered_; ++level)
            if (const auto list = numbering.listFormat(instance, level))
                numbering.numbered_ = isNumbered(*list);
    return numbering;
}

std::optional<QTextListFormat> Numbering::listFormat(int numberingId, int level) const {
    const auto abstract = abstractOf_.find(numberingId);
    // Instance id 0 always means numbering is off, even if the part defines a num with that id.
    if (numberingId == 0 || abstract == abstractOf_.end())
        return std::nullopt;
    const auto format = formats_.find({abstract->second, level});
    // A level the abstract numbering does not define is shown as decimal.
    const auto style =
        styleFor(format == formats_.end() ? QStringLiteral("decimal") : format->second, level);
    if (!style)
        return std::nullopt;
    QTextListFormat list;
    list.setStyle(*style);
    // The indent is level plus one, so a top-level list still indents by one step.
    list.setIndent(level + 1);
    return list;
}

} // namespace wordproc::window
