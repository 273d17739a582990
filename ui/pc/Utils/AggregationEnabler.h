#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

namespace Utils {

// Enables a set of menu actions only while every voter agrees. Each sender casts one vote
// (setEnabledBySender); the aggregated actions follow the conjunction of all votes and the
// enabler's own enabled flag.
class AggregationEnabler : public QObject {
    Q_OBJECT
public:
    explicit AggregationEnabler(QObject* parent = nullptr);

    void aggregate(QAction* action);
    bool isEnabled() const;
    bool isVisible() const { return m_Visible; }
    QList<QAction*> actions() const;

public slots:
    void setEnabled(bool enabled);
    void setEnabledBySender(bool enabled, QObject* sender);

signals:
    void enabledChanged(bool enabled);

private:
    void apply();

    bool m_Enabled = true;
    bool m_Visible = true;
    QHash<QObject*, bool> m_Votes;
    QList<QPointer<QAction>> m_Actions;
};

} // namespace Utils
