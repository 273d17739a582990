#pragma once

#include "outside/qtsingleapplication/QtSingleApplication.h"

// The single-instance application with the three operations every application object offers.
class ApplicationBase : public QtSingleApplication {
public:
    using QtSingleApplication::QtSingleApplication;

    // Brings the constructed application to the point where the event loop can run.
    virtual bool initialize() = 0;
    // True when an elevated second start was asked for and did not fail.
    virtual bool relaunchSucceeded() = 0;
    // A message from a later start of the program.
    virtual void onMessageReceived(const QString& message) = 0;
};
