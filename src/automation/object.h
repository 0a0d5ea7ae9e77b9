#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace automation {

class Variant;

class Dispatch;

// A counted reference to an automation object, or Nothing.
class Object {
public:
    Object() = default; // Nothing
    explicit Object(std::shared_ptr<Dispatch> target) : target_(std::move(target)) {}

    bool isNothing() const { return !target_; }
    explicit operator bool() const { return !isNothing(); }
    bool operator==(const Object& other) const { return target_ == other.target_; }

    // Every call on Nothing raises 91.
    Variant get(const QString& member) const;
    Variant get(const QString& member, std::vector<Variant> args) const;
    void put(const QString& member, const Variant& value) const;
    void put(const QString& member, std::vector<Variant> args, const Variant& value) const;
    Variant call(const QString& member) const;
    Variant call(const QString& member, std::vector<Variant> args) const;
    Variant callNamed(const QString& member, std::vector<std::pair<QString, Variant>> named) const;
    // The default member's value (DISPID 0 on COM).
    Variant defaultValue() const;

    const std::shared_ptr<Dispatch>& target() const { return target_; }
    // The implementation behind the reference, when it is of type T; nullptr otherwise.
    template <class T> T* as() const { return dynamic_cast<T*>(target_.get()); }

private:
    Dispatch& checked() const;
    std::shared_ptr<Dispatch> target_;
};

} // namespace automation
