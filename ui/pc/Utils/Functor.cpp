#include "ui/pc/Utils/Functor.h"

#include "ui/pc/Utils/Assertions.h"

#include <utility>

namespace Utils {

Functor::Functor(std::function<void()> function, QObject* parent)
    : QObject(parent)
    , m_Function(std::move(function))
{
}

void Functor::exec()
{
    // A functor built without a function is a caller's mistake; it must not take the program down.
    TESSEL_ASSERT_RETURN(m_Function);
    m_Function();
}

} // namespace Utils
