/*
 * Registers the application class under its name and identifier, with a factory that creates a new
 * application bound to this same registry.
 */
#include "backend.h"

#include "application.h"

namespace wordproc::objects {

void registerWordBackend(automation::ClassRegistry& registry) {
    registry.registerClass(
        QString::fromLatin1(Application::ClassName), QString::fromLatin1(Application::ClassId),
        [&registry] { return automation::Object(Application::create(registry)); });
}

} // namespace wordproc::objects
