#pragma once

// The errors the word processor raises through its object model.

#include "automation/error.h"

namespace wordproc::objects {

inline constexpr int NoSuchMemberError = 5941;
inline constexpr int ObjectDeletedError = 5825;
inline constexpr int NoDocumentOpenError = 4248;
inline constexpr int ValueOutOfRangeError = 4608;
inline constexpr int ServerUnavailableError = 462;
inline constexpr int NamedArgumentNotFoundError = 448;

// 5941: a collection index that does not exist.
automation::Error noSuchMember();
// 5825: a call on a document (or one of its ranges) that was closed.
automation::Error objectDeleted();
// 4248: a call that needs an open document when there is none.
automation::Error noDocumentOpen();
// 4608: an enumerated argument the member does not know; the description names it.
automation::Error valueOutOfRange(const QString& what);
// 462: a call on an application that has quit.
automation::Error serverUnavailable();
// 448: a named argument the member does not take.
automation::Error namedArgumentNotFound(const QString& name);

} // namespace wordproc::objects
