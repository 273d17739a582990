#pragma once

#include "ui/pc/libqml/window/Window.h"

class QKeyEvent;

namespace QML {

// The designers' view of the style's colours: change, invert, randomise or reset them by level,
// change the font family, export and import colour files. Every change reaches all windows through
// the style. At most one exists.
class StyleView : public Window {
    Q_OBJECT
    Q_PROPERTY(bool fontSelectorVisible READ fontSelectorVisible NOTIFY fontSelectorVisibleChanged)
public:
    // The parent is not used: the view is a window of its own.
    explicit StyleView(QWindow* parent = nullptr);
    ~StyleView() override;

    static StyleView* instance() { return m_Instance; }

    bool fontSelectorVisible() const { return m_FontSelectorVisible; }
    QSize getMinimumWindowSize() const override;

signals:
    void fontSelectorVisibleChanged(bool visible);

private slots:
    void onFontFamilyChanged();
    void toggleFontSelectorVisibility();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_FontSelectorVisible = false;

    static StyleView* m_Instance;
};

} // namespace QML
