#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>
#include <vector>

namespace wordproc::objects {

class Range;

// The search object of a range: its options and Execute. A search that finds without
// replacing moves the range onto the match, as the word processor does.
class Find : public automation::Dispatch {
public:
    // What Execute does with a match (its Replace argument).
    enum Replace { ReplaceNone = 0, ReplaceOne = 1, ReplaceAll = 2 };
    // Whether a search goes on past the end of its range (its Wrap argument).
    enum Wrap { WrapStop = 0, WrapContinue = 1, WrapAsk = 2 };

    explicit Find(std::shared_ptr<Range> range);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // Takes the named arguments FindText, ReplaceWith, Replace, Wrap, MatchCase,
    // MatchWholeWord, MatchWildcards and Forward (FindText also first positionally); returns
    // whether anything was found. Raises for an invalid find text.
    bool execute(const automation::Arguments& args);

    QString text;
    FindOptions options;
    int wrap = WrapStop;

private:
    std::vector<Span> searchAreas(bool wrapping) const;
    std::optional<Span> locate(bool wrapping) const;
    bool replaceFirst(const QString& replacement, bool wrapping);
    bool replaceEvery(const QString& replacement, bool wrapping);

    std::shared_ptr<Range> range_;
};

} // namespace wordproc::objects
