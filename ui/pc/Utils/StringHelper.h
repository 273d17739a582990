#pragma once

#include "outside/ulm/Utils/StringProvider.h"

#include <QCoreApplication>

namespace Utils {

// The program's texts for the core: "Unknown" for a participant without a name.
class StringHelper : public Ulm::Utils::StringProvider {
    Q_DECLARE_TR_FUNCTIONS(Utils::StringHelper)
public:
    QString unknownText(bool emptyWanted) const override;
};

} // namespace Utils
