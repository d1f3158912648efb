// An ask service that runs a driver on each modal window: the driver fills
// the window as the user would and returns its result.
#pragma once

#include "platform/app/scripted_ask_service.h"

#include <QDialog>
#include <deque>
#include <functional>

namespace kelmo::test {

class DrivingAskService : public ScriptedAskService {
public:
    void drive(std::function<int(QDialog&)> driver) { drivers_.push_back(std::move(driver)); }
    int runModal(QDialog& dialog) override {
        if (drivers_.empty())
            return ScriptedAskService::runModal(dialog);
        auto driver = std::move(drivers_.front());
        drivers_.pop_front();
        return driver(dialog);
    }

private:
    std::deque<std::function<int(QDialog&)>> drivers_;
};

} // namespace kelmo::test
