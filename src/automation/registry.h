#pragma once

#include "object.h"

#include <QString>
#include <functional>
#include <vector>

namespace automation {

// The classes that can be created by name or class identifier, and the running objects of
// each class. A program installs its backends here at start; tests may leave it empty.
class ClassRegistry {
public:
    using Factory = std::function<Object()>;

    static ClassRegistry& instance();

    void registerClass(const QString& className, const QString& classId, Factory factory);
    // Forgets every class and running object.
    void clear();

    // A new object of the class; raises 429 when no such class is installed.
    Object create(const QString& className) const;
    Object createByClassId(const QString& classId) const;

    // The running object of the class that was registered first and is still running;
    // raises 429 when none is.
    Object activeObject(const QString& className) const;
    void registerActive(const QString& className, const Object& object);
    void revokeActive(const Object& object);

private:
    struct Class {
        QString name;
        QString id;
        Factory factory;
    };
    struct Running {
        QString className;
        Object object;
    };
    const Class* findClass(const QString& key, bool byId) const;

    std::vector<Class> classes_;
    std::vector<Running> running_;
};

} // namespace automation
