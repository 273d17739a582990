#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QAbstractItemModel>
#include <QPointer>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace QML {

// The "Availability Request" window: the users who asked to see the signed-in user's presence,
// one row each with Accept and Decline, over the core's model of pending requests. It shows
// itself while requests are pending, grows and shrinks with them and hides when none is left;
// closing it settles every pending request.
class PresenceRequestDialog : public Window {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* model READ model CONSTANT)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight NOTIFY itemHeightChanged)
    Q_PROPERTY(int heightExtraSpacing READ heightExtraSpacing WRITE setHeightExtraSpacing NOTIFY
                       heightExtraSpacingChanged)
public:
    // The role under which a row holds its contact.
    static constexpr int ContactRole = 332;

    PresenceRequestDialog(Ulm::Sessions::SessionManagerBase* session, QAbstractItemModel* model, bool onTop);
    ~PresenceRequestDialog() override;

    QAbstractItemModel* model() const { return m_Model.data(); }
    int itemHeight() const { return m_ItemHeight; }
    void setItemHeight(int height);
    int heightExtraSpacing() const { return m_HeightExtraSpacing; }
    void setHeightExtraSpacing(int height);

    bool handleClose() override;
    QSize getMinimumWindowSize() const override;

signals:
    void itemHeightChanged();
    void heightExtraSpacingChanged();

public slots:
    void showAndActivate() override;

protected slots:
    void add(QObject* c);
    void decline(QObject* c);

private slots:
    void modelDataChanged();
    void onDataChanged();

protected:
    bool event(QEvent* e) override;

private:
    void ensureQml();
    void prepareToShow();
    void resizeToRows();
    // Rows whose request was not settled by a close.
    int unsettledRows();

    QPointer<QAbstractItemModel> m_Model;
    int m_ItemHeight = 0;
    int m_HeightExtraSpacing = 0;
    Ulm::Sessions::SessionManagerBase* m_Session = nullptr;
    bool m_Closing = false;
    // Requests a close settled whose rows the core has not removed yet.
    QList<QPointer<QObject>> m_Settled;
};

} // namespace QML
