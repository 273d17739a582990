#include "outside/ulm/KrwDialog.h"

namespace Ulm {
namespace KrwDialog {

QMap<DialogKey, QString> getKrwDialogInfo(int tag, const QString& text)
{
    QMap<DialogKey, QString> info;
    if (tag == 1) {
        info.insert(Title, QStringLiteral("Call Not Placed"));
        info.insert(Text, text.isEmpty() ? QStringLiteral("All of your lines are in use. End a call and try again.")
                                         : text);
        info.insert(CancelButton, QStringLiteral("OK"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    }
    info.insert(Text, text);
    info.insert(CancelButton, QStringLiteral("OK"));
    return info;
}

} // namespace KrwDialog
} // namespace Ulm
