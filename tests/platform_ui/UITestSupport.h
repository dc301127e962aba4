/*
 * Both building and destroying the fixture reset the shared window, application, device and
 * report, so no test sees state another test left behind. Screens made through screen() all append
 * to the fixture's single Log, so one ordered list shows how several screens' life-cycle calls
 * interleave. Layout and safe-area calls are only counted.
 */
#pragma once
// Shared pieces of the headless UI tests: a fixture that owns the task environment and leaves the window,
// application and report empty, and a screen that writes its life-cycle calls into a log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace uitest {

// Held through shared_ptr so every screen made by one fixture appends to the same ordered list.
struct Log {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    void clear() { lines.clear(); }
};

class RecordingScreen : public platform::ViewController {
public:
    // The name is also set as the debug name, which other screens print as their parent in move
    // entries.
    RecordingScreen(std::string name, std::shared_ptr<Log> log, bool logMoves = false)
        : name_(std::move(name)), log_(std::move(log)), logMoves_(logMoves) {
        setDebugName(name_);
    }
    void viewDidLoad() override { log_->add(name_ + ".load"); }
    void viewWillAppear(bool) override { log_->add(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->add(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->add(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->add(name_ + ".didDisappear"); }
    void viewDidLayoutSubviews() override { ++layoutPasses; }
    void viewSafeAreaInsetsDidChange() override { ++safeAreaChanges; }
    // Move entries are logged only when logMoves was set, so tests that check appearance order see
    // no move lines; a null parent is written as "none".
    void willMoveToParentViewController(const std::shared_ptr<platform::ViewController>& parent) override {
        if (logMoves_) log_->add(name_ + ".willMoveTo(" + (parent ? parent->debugName() : "none") + ")");
    }
    void didMoveToParentViewController(const std::shared_ptr<platform::ViewController>& parent) override {
        if (logMoves_) log_->add(name_ + ".didMoveTo(" + (parent ? parent->debugName() : "none") + ")");
    }

    // Counted instead of logged, so tests can check how many passes ran without those passes
    // filling the log.
    int layoutPasses = 0;
    int safeAreaChanges = 0;

private:
    std::string name_;
    std::shared_ptr<Log> log_;
    bool logMoves_;
};

// The report is cleared last, so any report raised by the earlier resets is dropped as well.
inline void resetUI() {
    platform::Window::key().resetForTesting();
    platform::Application::shared().resetForTesting();
    platform::Device::current().resetForTesting();
    platform::UIReport::reset();
}

class UIFixture : public ::testing::Test {
public:
    // As a member, env is built before the constructor body's resetUI runs and destroyed after the
    // destructor's resetUI.
    platform::TaskEnvironment env;
    std::shared_ptr<Log> log = std::make_shared<Log>();

    UIFixture() { resetUI(); }
    ~UIFixture() override { resetUI(); }

    std::shared_ptr<RecordingScreen> screen(const std::string& name, bool logMoves = false) {
        return std::make_shared<RecordingScreen>(name, log, logMoves);
    }
};

}  // namespace uitest
