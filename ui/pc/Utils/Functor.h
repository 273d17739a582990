#pragma once

#include "ui/pc/Utils/Checks.h"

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

    // Runs the function now and again on every emission of the target's signal, as long as the
    // functor lives (it is a child of parent). A null parent is logged; the functor then has none.
    template <typename Target, typename Signal>
    static Functor* connectAndExec(std::function<void()> function, QObject* parent, Target* target, Signal signal)
    {
        ULM_CHECK(parent);
        auto* functor = new Functor(std::move(function), parent);
        ULM_CONNECT(target, signal, functor, [=] { functor->exec(); });
        functor->exec();
        return functor;
    }

public slots:
    void exec();

private:
    std::function<void()> m_Function;
};

} // namespace Utils
