/*
 * Builds the errors the object model raises, each pairing a numeric code from object_errors.h with
 * a fixed English description; callers throw the returned value. The two builders that take a
 * string place it into the description at %1.
 */
#include "object_errors.h"

namespace wordproc::objects {

automation::Error noSuchMember() {
    return automation::Error(
        NoSuchMemberError,
        QStringLiteral("The requested member of the collection does not exist."));
}

automation::Error objectDeleted() {
    return automation::Error(ObjectDeletedError, QStringLiteral("Object has been deleted."));
}

automation::Error noDocumentOpen() {
    return automation::Error(
        NoDocumentOpenError,
        QStringLiteral("This command is not available because no document is open."));
}

// For example, the argument "the unit 3 is not supported" gives "Value out of range: the unit 3 is
// not supported".
automation::Error valueOutOfRange(const QString& what) {
    return automation::Error(ValueOutOfRangeError,
                             QStringLiteral("Value out of range: %1").arg(what));
}

automation::Error serverUnavailable() {
    return automation::Error(
        ServerUnavailableError,
        QStringLiteral("The remote server machine does not exist or is unavailable"));
}

automation::Error namedArgumentNotFound(const QString& name) {
    return automation::Error(NamedArgumentNotFoundError,
                             QStringLiteral("Named argument not found: %1").arg(name));
}

} // namespace wordproc::objects
