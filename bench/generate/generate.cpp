// Writes a benchmark input document (.docx or .txt, by the output's extension) from
// parameters; the same parameters and seed always give the same file.
//
// Usage: vandrel-generate [--paragraphs N] [--block N] [--duplicates RATE] [--words N]
//                         [--vocabulary N] [--distinct] [--seed N] OUTPUT
//   --paragraphs  paragraphs in all, blank ones included (default 1000)
//   --block       average non-blank paragraphs between blank ones; 0 for none (default 10)
//   --duplicates  share of paragraphs that repeat an earlier one of their block, or of the
//                 last 1000 paragraphs when there are no blocks (default 0.3)
//   --words       words per paragraph (default 8)
//   --vocabulary  distinct words to draw from (default 5000)
//   --distinct    every word a new one, case aside, instead of one drawn from the vocabulary

#include "wordproc/package/package.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Parameters {
    int paragraphs = 1000;
    int block = 10;
    double duplicates = 0.3;
    int words = 8;
    int vocabulary = 5000;
    bool distinct = false;
    unsigned seed = 1;
};

// Word number n as letters: a, b, ..., z, ba, bb, ...
QString wordNumber(int n) {
    QString word;
    do {
        word.prepend(QChar(u'a' + n % 26));
        n /= 26;
    } while (n > 0);
    return word;
}

class Paragraphs {
public:
    explicit Paragraphs(const Parameters& p) : p_(p), random_(p.seed) {}

    // The texts in order; an empty text is a blank paragraph.
    std::vector<QString> all() {
        std::vector<QString> texts;
        texts.reserve(p_.paragraphs);
        std::size_t blockStart = 0;
        int blockLength = nextBlockLength();
        while (static_cast<int>(texts.size()) < p_.paragraphs) {
            if (p_.block > 0 && static_cast<int>(texts.size() - blockStart) == blockLength) {
                texts.emplace_back();
                blockStart = texts.size();
                blockLength = nextBlockLength();
                continue;
            }
            const std::size_t from = p_.block > 0
                                         ? blockStart
                                         : texts.size() - std::min<std::size_t>(texts.size(), 1000);
            if (texts.size() > from && chance() < p_.duplicates)
                texts.push_back(texts[from + below(static_cast<int>(texts.size() - from))]);
            else
                texts.push_back(newText());
        }
        return texts;
    }

private:
    double chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    int nextBlockLength() { return p_.block > 0 ? p_.block / 2 + below(p_.block + 1) : 0; }

    QString newText() {
        QStringList words;
        for (int i = 0; i < p_.words; ++i)
            words << wordNumber(p_.distinct ? wordsMade_++ : below(p_.vocabulary));
        QString text = words.join(u' ');
        text[0] = text[0].toUpper();
        return text + u'.';
    }

    Parameters p_;
    std::mt19937 random_;
    int wordsMade_ = 0;
};

QByteArray docxBody(const std::vector<QString>& texts) {
    QByteArray body;
    body.reserve(static_cast<qsizetype>(texts.size()) * 90);
    for (const QString& text : texts) {
        if (text.isEmpty()) {
            body += "<w:p/>";
            continue;
        }
        body += "<w:p><w:r><w:t xml:space=\"preserve\">";
        body += text.toHtmlEscaped().toUtf8();
        body += "</w:t></w:r></w:p>";
    }
    return body;
}

void writeDocx(const QString& path, const std::vector<QString>& texts) {
    wordproc::Package package = wordproc::Package::blankDocument();
    const QString main = package.mainPartName();
    QByteArray xml = package.part(main);
    xml.insert(xml.indexOf("<w:body>") + 8, docxBody(texts));
    package.setPart(main, xml);
    package.write(path);
}

void writeText(const QString& path, const std::vector<QString>& texts) {
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += text.toUtf8() + '\n';
    wordproc::writeFileAtomically(path, bytes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a benchmark input document."));
    parser.addHelpOption();
    const auto number = [&](const char* name, const char* what) {
        QCommandLineOption option(QString::fromLatin1(name), QString::fromLatin1(what),
                                  QStringLiteral("N"));
        parser.addOption(option);
        return option;
    };
    const auto paragraphs = number("paragraphs", "Paragraphs in all, blank ones included.");
    const auto block = number("block", "Average paragraphs between blank ones; 0 for none.");
    const auto duplicates = number("duplicates", "Share of paragraphs that repeat one.");
    const auto words = number("words", "Words per paragraph.");
    const auto vocabulary = number("vocabulary", "Distinct words to draw from.");
    const auto seed = number("seed", "Seed of the random choices.");
    const QCommandLineOption distinct(QStringLiteral("distinct"),
                                      QStringLiteral("Every word a new one, case aside."));
    parser.addOption(distinct);
    parser.addPositionalArgument(QStringLiteral("OUTPUT"), QStringLiteral(".docx or .txt file"));
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    Parameters p;
    const auto read = [&](const QCommandLineOption& option, auto& value) {
        if (parser.isSet(option))
            value = static_cast<std::decay_t<decltype(value)>>(parser.value(option).toDouble());
    };
    read(paragraphs, p.paragraphs);
    read(block, p.block);
    read(duplicates, p.duplicates);
    read(words, p.words);
    read(vocabulary, p.vocabulary);
    read(seed, p.seed);
    p.distinct = parser.isSet(distinct);
    if (p.paragraphs < 1 || p.words < 1 || p.vocabulary < 1 || p.block < 0) {
        std::fprintf(stderr, "paragraphs, words and vocabulary must be positive\n");
        return 2;
    }

    const QString output = parser.positionalArguments().first();
    const std::vector<QString> texts = Paragraphs(p).all();
    try {
        if (QFileInfo(output).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0)
            writeText(output, texts);
        else
            writeDocx(output, texts);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(output), failure.what());
        return 1;
    }
    return 0;
}
