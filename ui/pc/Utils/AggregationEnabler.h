#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QAction;
class QMenu;

namespace Utils {

// Which of its two values a voter casts into one enabler.
struct VoteInstructions {
    bool enabled = false;
    bool visible = false;
};

// The enabled and visible state of one target, agreed by every party that votes on it: each voting
// object holds at most one enabled and one visible vote, and one false vote is a veto. The result
// is announced by signals, only when it changes; aggregate() makes an action, a menu or another
// enabler follow it. A voter's votes end when it is destroyed.
class AggregationEnabler : public QObject {
    Q_OBJECT
public:
    // A QAction or QMenu given as parent is driven at once; any other parent only owns the enabler.
    explicit AggregationEnabler(QObject* parent = nullptr);

    void setEnabledBySender(bool enabled, const QObject* sender);
    void setVisibleBySender(bool visible, const QObject* sender);
    // Withdraws both votes of a voter; true when it held one.
    bool removeVotes(const QObject* voter);

    void aggregate(QAction* action);
    void aggregate(QMenu* menu);
    void aggregate(AggregationEnabler* ae);

    bool isEnabled() const { return m_Enabled; }
    bool isVisible() const { return m_Visible; }

public slots:
    // The vote of the object whose signal called the slot; called directly there is no voter and
    // nothing changes.
    void setEnabled(bool enabled);
    void setDisabled(bool disabled);
    void setVisible(bool visible);
    void setHidden(bool hidden);

signals:
    void enabled(bool enabled);
    void disabled(bool disabled);
    void visible(bool visible);
    void hidden(bool hidden);

private slots:
    void onVoterDestroyed();

private:
    void watch(const QObject* sender);
    void evaluate();

    QHash<const QObject*, bool> m_EnabledVotes;
    QHash<const QObject*, bool> m_VisibleVotes;
    bool m_Enabled = true;
    bool m_Visible = true;
};

// Casts two values, enabled and visible, into any number of enablers, each with its own
// instructions. QML binds the two properties (Binding elements); a changed value is cast at once.
class AggregationVoter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
public:
    explicit AggregationVoter(QObject* parent = nullptr);

    bool isEnabled() const { return m_Enabled; }
    void setEnabled(bool enabled);
    bool isVisible() const { return m_Visible; }
    void setVisible(bool visible);

    void addAggregator(AggregationEnabler* ae, VoteInstructions instructions);
    void removeAggregator(AggregationEnabler* ae);

private:
    // Guarded: an enabler may go before the voter (a menu item that dies while the model that
    // summarises into it lives on); a gone enabler is skipped.
    QList<QPair<QPointer<AggregationEnabler>, VoteInstructions>> m_Aggregators;
    bool m_Enabled = true;
    bool m_Visible = true;
};

} // namespace Utils
