#pragma once

namespace Ulm {
namespace Actions {

// A core action. Its ids are the core's numbers; the program names only the numbers it uses.
class Action {
public:
    enum Id : int {
        InvalidId = 0,
    };
};

} // namespace Actions
} // namespace Ulm
