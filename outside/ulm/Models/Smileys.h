#pragma once

#include <QObject>

namespace Ulm {
namespace Models {

// The core's smiley catalogue; only the kinds are needed by the program.
class Smileys : public QObject
{
    Q_OBJECT

public:
    enum SmileyType {
        None = 0, Happy, Sad, Wink, BigGrin, Confused, Blushing, Tongue, Kiss, Shocked, Cool,
        Worried, Devilish, Crying, Laughing, StraightFace, Angel, Nerd, Sleepy, RollingEyes, Sick,
        LipsSealed, Rose, Coffee, Drink, Idea, LoveStruck, Bomb, Pouting, Relaxed, Angry
    };
    Q_ENUM(SmileyType)

    using QObject::QObject;
};

} // namespace Models
} // namespace Ulm

