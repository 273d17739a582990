/*
 * Gives out the logging categories as function-local statics, each built on first call, so
 * initialisation order does not matter.
 */
#include "outside/ulm/LoggingCategories.h"

const QLoggingCategory& appUi()
{
    static const QLoggingCategory category("app.ui");
    return category;
}

const QLoggingCategory& appUiProd()
{
    static const QLoggingCategory category("app.ui.prod");
    return category;
}

const QLoggingCategory& appUlm()
{
    static const QLoggingCategory category("app.ulm");
    return category;
}
