#include "ui/pc/libqml/components/StyleView.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QKeyEvent>
#include <QQmlProperty>

namespace QML {

StyleView* StyleView::m_Instance = nullptr;

StyleView::StyleView(QWindow*)
    : Window(false, true, true, nullptr)
{
    setWindowTitle(QStringLiteral("Style view"));
    m_Instance = this;
    ULM_CONNECT(Style::instance(), &Style::fontFamilyChanged, this, &StyleView::onFontFamilyChanged,
                Qt::DirectConnection);
    using Utils::KeyboardShortcuts;
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sStyleViewToggleFontSelector),
                new Utils::Functor([this] { toggleFontSelectorVisibility(); }, this));
}

StyleView::~StyleView()
{
    if (m_Instance == this)
        m_Instance = nullptr;
}

QSize StyleView::getMinimumWindowSize() const
{
    return QSize(375, 400);
}

// A font family set from outside (an imported file, the font field) shows the font row of the
// QML; the window's own flag stays as it is.
void StyleView::onFontFamilyChanged()
{
    if (QObject* root = rootQmlObject())
        QQmlProperty::write(root, QStringLiteral("fontSelectorVisible"), true);
}

void StyleView::toggleFontSelectorVisibility()
{
    m_FontSelectorVisible = !m_FontSelectorVisible;
    emit fontSelectorVisibleChanged(m_FontSelectorVisible);
}

void StyleView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
    }
    Window::keyPressEvent(event);
}

} // namespace QML
