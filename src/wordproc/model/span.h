#pragma once

// Positions in a document's main story and the spans between them (see document.h for what
// the positions count).

#include <QtGlobal>

namespace wordproc {

using Position = qint32;

// A stretch of the main story, start <= end.
struct Span {
    Position start = 0;
    Position end = 0;
    bool operator==(const Span&) const = default;
};

// A span the document keeps up to date while it is edited: an edit before it shifts it, an
// edit inside it shrinks it, and when its whole content is deleted it collapses to the point
// of deletion. Held by shared_ptr; the document only keeps weak references.
class LiveSpan {
public:
    explicit LiveSpan(Span span) : span_(span) {}
    Span span() const { return span_; }
    Position start() const { return span_.start; }
    Position end() const { return span_.end; }
    // Moves the start; an end before it follows it.
    void setStart(Position start);
    // Moves the end; a start after it follows it.
    void setEnd(Position end);
    void set(Span span) { span_ = span; }

private:
    Span span_;
};

} // namespace wordproc
