#pragma once

#include <QObject>
#include <functional>

namespace Utils {

// Holds a function and runs it from a slot, so a signal can run code whose lifetime follows a
// QObject (the functor's parent).
class Functor : public QObject
{
    Q_OBJECT

public:
    Functor(std::function<void()> function, QObject* parent);

public slots:
    void exec();

private:
    std::function<void()> m_Function;
};

} // namespace Utils
