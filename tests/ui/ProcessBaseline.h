#pragma once

#include "outside/ulm/Setting/Settings.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

extern char** environ;

namespace UiTest {

// What a test may change for the whole process that a process of its own would start without:
// the environment, the core's setting folders (and the setting files in them), the working folder
// and windows left on screen. Each test starts from the state the program had when the tests
// began, so that the whole program in one process runs each test as a process of its own would.
class ProcessBaseline : public ::testing::EmptyTestEventListener {
public:
    ProcessBaseline()
    {
        m_Environment = environment();
        for (int kind = 1; kind <= 3; ++kind)
            m_SettingPaths[kind] = Ulm::Setting::Settings::path(kind);
        m_Folder = QDir::currentPath();
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        const std::map<std::string, std::string> now = environment();
        for (const auto& [name, value] : now)
            if (m_Environment.count(name) == 0)
                ::unsetenv(name.c_str());
        for (const auto& [name, value] : m_Environment) {
            const auto found = now.find(name);
            if (found == now.end() || found->second != value)
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        for (const auto& [kind, path] : m_SettingPaths)
            if (Ulm::Setting::Settings::path(kind) != path)
                Ulm::Setting::Settings::setPath(kind, path);
        if (QDir::currentPath() != m_Folder)
            QDir::setCurrent(m_Folder);
    }

    // Windows a test left shown are hidden (never closed: what closing does is for the tests of
    // it), and what was deleted later is deleted now.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                widget->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    static std::map<std::string, std::string> environment()
    {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; entry && *entry; ++entry) {
            const char* equals = std::strchr(*entry, '=');
            if (equals)
                variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)), std::string(equals + 1));
        }
        return variables;
    }

    std::map<std::string, std::string> m_Environment;
    std::map<int, QString> m_SettingPaths;
    QString m_Folder;
};

} // namespace UiTest
