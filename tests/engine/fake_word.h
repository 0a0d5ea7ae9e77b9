#pragma once

// A recording fake of the word processor for the engine's tests: paragraphs without
// formatting, no words, frames and protection as flags. Every call is recorded as
// "<Object>.<member>" with the member spelled as the caller passed it, and any member can be
// made to fail at its n-th call.

#include "automation/dispatch.h"
#include "automation/registry.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace fake {

struct Call {
    QString target; // "Application", "Documents", "Document", "Range", ...
    QString member;
    automation::CallKind kind;
    automation::Arguments args;
    QString name() const { return target + '.' + member; }
};

// What a file opens as, beyond its lines; by default an unprotected document without frames.
struct FileTraits {
    int protection = -1;
    bool password = false;
    std::vector<bool> framesInTable; // one entry per frame
};

struct DocumentState {
    QString name;
    QStringList paragraphs; // texts without their paragraph marks
    int protection = -1;
    bool password = false;
    std::vector<bool> framesInTable;
    bool closed = false;
};

struct ApplicationState {
    QString name = QStringLiteral("Microsoft Word");
    bool visible = false;
    bool quit = false;
    int lastDocumentNumber = 0;
    std::vector<std::shared_ptr<DocumentState>> documents;
};

class FakeWord {
public:
    // Installs the class "Word.Application" in the registry.
    explicit FakeWord(automation::ClassRegistry& registry);

    // The member's n-th call from now on (1-based; 0: every call) raises
    // "Fake failure at <name>".
    void failAt(const QString& name, int occurrence = 1);
    void setTraits(const QString& path, FileTraits traits) { traits_[path] = std::move(traits); }

    // A document object over the given state, for calling a routine on it directly.
    automation::Object document(std::shared_ptr<DocumentState> state);
    // An application object that is not created through the registry.
    automation::Object application(std::shared_ptr<ApplicationState> state);

    const std::vector<Call>& calls() const { return calls_; }
    // The recorded "<Object>.<member>" names, in order.
    QStringList callNames() const;
    const std::vector<std::shared_ptr<ApplicationState>>& applications() const {
        return applications_;
    }

    // Records the call and raises when it is chosen to fail. Used by the fake's objects.
    void record(Call call);
    FileTraits traitsOf(const QString& path) const;

private:
    std::vector<Call> calls_;
    std::map<QString, int> seen_;
    std::map<QString, int> failures_;
    std::map<QString, FileTraits> traits_;
    std::vector<std::shared_ptr<ApplicationState>> applications_;
};

} // namespace fake
