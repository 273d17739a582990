#pragma once

#include <QList>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Actions {

// The core's questions about actions over a configuration.
class Helper {
public:
    explicit Helper(const Configuration::Config* config) : m_Config(config) {}

    // Whether the action can be offered to a group of contacts (the three flags are the core's).
    // The stand-in offers every action unless a test has withheld it.
    bool isEnabledForGroup(int actionId, bool, bool, bool) const;

    // Control surface, for the whole process: the actions the core withholds from groups.
    static void setDisabledForGroup(const QList<int>& actionIds);

private:
    const Configuration::Config* m_Config;
};

} // namespace Actions
} // namespace Ulm
