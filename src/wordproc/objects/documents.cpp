/*
 * Implements an application's Documents collection, forwarding Item, Open, Add and Count to the
 * application it holds. Every call first checks whether that application has quit and raises
 * serverUnavailable if it has.
 */
#include "documents.h"

#include "application.h"
#include "arguments.h"
#include "document.h"
#include "object_errors.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

// Item by 1-based number, or by name when a text is passed.
Variant item(Documents& collection, const Arguments& args) {
    const auto& documents = collection.application().documents();
    const Variant& key = args.at(0);
    // Names are compared without regard to case, and the first match in open order wins.
    if (key.type() == automation::VariantType::String) {
        for (const auto& document : documents)
            if (document->name().compare(key.toText(), Qt::CaseInsensitive) == 0)
                return Variant(Object(document));
        throw noSuchMember();
    }
    // With three documents, 0 or 4 raise noSuchMember, and 3 gives documents[2].
    const int index = key.toInteger();
    if (index < 1 || index > int(documents.size()))
        throw noSuchMember();
    return Variant(Object(documents[index - 1]));
}

Variant open(Documents& collection, const Arguments& args) {
    // FileName is the only name accepted and is required; its text goes to the application, which
    // records any failure.
    checkNamedArguments(args, {QStringLiteral("FileName")});
    const Variant* fileName = argument(args, 0, QStringLiteral("FileName"));
    if (!fileName)
        throw automation::argumentNotOptional();
    return Variant(Object(collection.application().openDocument(fileName->toText())));
}

const automation::MemberMap<Documents>& members() {
    static const auto map = [] {
        automation::MemberMap<Documents> m;
        m.readable({}, item).readable("Item", item).readable("Open", open);
        m.readable("Add", [](Documents& c, const Arguments&) {
            return Variant(Object(c.application().addDocument()));
        });
        m.readable("Count", [](Documents& c, const Arguments&) {
            return Variant(std::int32_t(c.application().documents().size()));
        });
        return m;
    }();
    return map;
}

} // namespace

Documents::Documents(std::shared_ptr<Application> application)
    : application_(std::move(application)) {}

Variant Documents::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    // Shared ownership keeps the application alive, so a quit is detected through this flag and
    // never through the application disappearing.
    if (application_->hasQuit())
        throw serverUnavailable();
    return members().invoke(*this, member, kind, args);
}

} // namespace wordproc::objects
