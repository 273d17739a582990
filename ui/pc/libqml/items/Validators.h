#pragma once

#include <QRegExpValidator>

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

} // namespace QML
