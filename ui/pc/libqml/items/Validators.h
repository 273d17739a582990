#pragma once

#include <QRegExpValidator>
#include <QValidator>

namespace QML {

// Removes every space from the input before the regular expression is tested.
class SpaceRemoverRegExpValidator : public QRegExpValidator {
    Q_OBJECT
public:
    using QRegExpValidator::QRegExpValidator;
    State validate(QString& input, int& pos) const override;
};

// Turns every tab of the input into a space before the regular expression is tested.
class TabRemoverRegExpValidator : public QRegExpValidator {
    Q_OBJECT
public:
    using QRegExpValidator::QRegExpValidator;
    State validate(QString& input, int& pos) const override;
};

// The sign-in window's device name: blanks inside, but none leading or trailing and not blanks
// only (the regular expression ^[^\s]+(\s+[^\s]+)*$, tested as a regular-expression validator
// would: a name that ends in blanks is still being typed, a leading blank is refused). Checked
// by hand rather than by an expression: the sign-in window then compiles none before its first
// frame.
class DeviceNameValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace QML
