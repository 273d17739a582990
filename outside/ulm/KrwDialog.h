#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

namespace Ulm {
namespace KrwDialog {

// The texts of a carrier dialog, by their place in the dialog.
enum DialogKey { Title = 0, Text = 1, ConfirmButton = 2, CancelButton = 3, Icon = 4 };

// The carrier's dialog for a tag (1: all lines busy), with the text given; the other texts are the
// carrier's own. An unknown tag gives the text alone with an OK button.
QMap<DialogKey, QString> getKrwDialogInfo(int tag, const QString& text);

} // namespace KrwDialog
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::KrwDialog::DialogKey)
