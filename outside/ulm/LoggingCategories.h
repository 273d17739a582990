#pragma once

#include <QLoggingCategory>

// The core library's three logging categories; every log line of the program goes through one.
const QLoggingCategory& appUi();     // user interface
const QLoggingCategory& appUiProd(); // production: version and system data
const QLoggingCategory& appUlm();    // failed checks: connections, preconditions, assertions
