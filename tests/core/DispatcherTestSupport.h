#pragma once
// A dispatcher in a fresh engine and a recording listener component.

#include <functional>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "tests/support/EngineFixture.h"

namespace dispatcher_test {

using Vexlo::Event;
using Vexlo::EventHandler;

/// Appends "label:value" to a shared journal for each call; an optional action runs inside.
class Recorder : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void(Event<float>&)> action;
    engine::Object* lastSender = nullptr;

    void onFloat(engine::Object* sender, Event<float>& e) {
        lastSender = sender;
        journal->push_back(label + ":" + std::to_string(static_cast<int>(e.data())));
        if (action) action(e);
    }
    void onOtherFloat(engine::Object*, Event<float>&) { journal->push_back(label + ":other"); }
    void onBool(engine::Object*, Event<bool>& e) { journal->push_back(label + ":" + (e.data() ? "true" : "false")); }

    EventHandler<float> floatHandler() { return {this, &Recorder::onFloat}; }
    EventHandler<bool> boolHandler() { return {this, &Recorder::onBool}; }
};

class DispatcherFixture : public testing_support::EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    }

    Recorder& makeRecorder(const std::string& label, engine::Transform* parent = nullptr) {
        auto& r = makeObject(label, parent).addComponent<Recorder>();
        r.journal = &journal;
        r.label = label;
        return r;
    }

    /// Registers the recorder's float handler under its own scene object.
    void listen(Recorder& r, const std::string& name = "E") {
        Vexlo::VexloExtensions::addListener<float>(r, name, r.floatHandler());
    }

    Vexlo::Dispatcher* dispatcher = nullptr;
    std::vector<std::string> journal;
};

}  // namespace dispatcher_test
