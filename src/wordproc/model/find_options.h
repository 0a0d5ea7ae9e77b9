#pragma once

// How a find searches the story.

namespace wordproc {

struct FindOptions {
    bool matchCase = false;
    bool matchWholeWord = false;
    bool matchWildcards = false; // not supported: a search with it raises an error
    bool forward = true;
};

} // namespace wordproc
