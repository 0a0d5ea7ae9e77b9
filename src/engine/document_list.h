#pragma once

#include <QString>

namespace engine {

// The listed documents as the run reads them: entries may move, appear or vanish while the
// run yields, so each entry is read by position when it is needed.
class DocumentList {
public:
    virtual ~DocumentList() = default;
    virtual int count() const = 0;
    // The full path of the n-th entry (1-based); raises when there is no such entry.
    virtual QString text(int n) const = 0;
};

} // namespace engine
