/*
 * Keeps the installed classes and the running objects in two lists that are searched linearly,
 * matching names and class identifiers regardless of case. Creation calls the matching class's
 * factory, and every miss raises 429.
 */
#include "registry.h"

#include "error.h"

#include <algorithm>

namespace automation {

ClassRegistry& ClassRegistry::instance() {
    // A function-local static, built on first use and initialized once even when threads race to
    // it.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QString& className, const QString& classId,
                                  Factory factory) {
    // Nothing checks for duplicates, so when a class is registered twice findClass returns the
    // earlier entry.
    classes_.push_back({className, classId, std::move(factory)});
}

void ClassRegistry::clear() {
    classes_.clear();
    running_.clear();
}

const ClassRegistry::Class* ClassRegistry::findClass(const QString& key, bool byId) const {
    for (const auto& c : classes_)
        if ((byId ? c.id : c.name).compare(key, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

Object ClassRegistry::create(const QString& className) const {
    if (const auto* c = findClass(className, false))
        return c->factory();
    throw cannotCreateObject();
}

Object ClassRegistry::createByClassId(const QString& classId) const {
    if (const auto* c = findClass(classId, true))
        return c->factory();
    throw cannotCreateObject();
}

Object ClassRegistry::activeObject(const QString& className) const {
    for (const auto& r : running_)
        if (r.className.compare(className, Qt::CaseInsensitive) == 0)
            return r.object;
    throw cannotCreateObject();
}

void ClassRegistry::registerActive(const QString& className, const Object& object) {
    // Objects compare by their shared target, so registering the same object again, even under
    // another class name, keeps its first entry.
    const bool known = std::any_of(running_.begin(), running_.end(),
                                   [&](const Running& r) { return r.object == object; });
    if (!known)
        running_.push_back({className, object});
}

void ClassRegistry::revokeActive(const Object& object) {
    std::erase_if(running_, [&](const Running& r) { return r.object == object; });
}

} // namespace automation
