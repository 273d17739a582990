#pragma once

#include <QWidget>

namespace Widgets {

// A horizontal signal-level meter in three segments (low, high and clipping range) whose lengths
// follow the level of an audio signal, given normalised (0 to 1) or as an absolute value against
// an absolute limit.
class LevelIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    explicit LevelIndicatorWidget(QWidget* parent = nullptr);

    // The segments' lengths in pixels.
    int greenWidth() const { return m_GreenWidth; }
    int yellowWidth() const { return m_YellowWidth; }
    int redWidth() const { return m_RedWidth; }

    QSize sizeHint() const override;

public slots:
    void onSignalLevelNormChanged(double value);
    void onSignalLevelAbsChanged(long abs_value);
    void onSignalLimitAbsChanged(long abs_limit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    long m_AbsLimit = 0;
    long m_AbsValue = 0;
    int m_GreenWidth = 0;
    int m_YellowWidth = 0;
    int m_RedWidth = 0;
};

} // namespace Widgets
