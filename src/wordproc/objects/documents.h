#pragma once

#include "automation/dispatch.h"

#include <memory>

namespace wordproc::objects {

class Application;

// The documents collection of an application: Open, add, count and Item.
class Documents : public automation::Dispatch {
public:
    explicit Documents(std::shared_ptr<Application> application);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    Application& application() const { return *application_; }

private:
    std::shared_ptr<Application> application_;
};

} // namespace wordproc::objects
